/*
 * Hands out names from two built-in lists by stepping a single cursor through them. Each pool is
 * built from its list on first use; ShuffleList reorders it in place, and both getters go through
 * Pick, which reads at the cursor and moves it on. All state is static, so callers share one order
 * and one position. Without a call to ShuffleList the names come in the written order, "Aaron"
 * first in the general pool.
 */
#include "screens/Names/RandomAINameManager.h"

#include "engine/math/Random.h"
#include "gameplay/Kit/ListExtensions.h"

namespace {

// Given names: Latin script, then Chinese, Japanese kana and Korean Hangul, then nicknames.
std::vector<std::string> GeneralNames() {
    // Twenty-eight rows of nine and one of three make 255 entries. GENERAL_COUNT states that
    // number separately, so adding or removing a name means changing both. Entries are byte
    // strings: in UTF-8 a name such as "伟" takes three bytes, so size() is not its length in
    // characters.
    return {
        "Aaron",  "Abby",   "Adam",    "Adrian", "Aiden",  "Alan",    "Albert", "Alex",    "Alice",
        "Amber",  "Amelia", "Amy",     "Andrea", "Andrew", "Angela",  "Anna",   "Anthony", "Arthur",
        "Ashley", "Ava",    "Barbara", "Ben",    "Bella",  "Beth",    "Blake",  "Brandon", "Brian",
        "Bruno",  "Caleb",  "Carl",    "Carla",  "Carlos", "Carmen",  "Chloe",  "Chris",   "Clara",
        "Colin",  "Connor", "Daisy",   "Daniel", "Dave",   "Diana",   "Diego",  "Dylan",   "Edgar",
        "Eddie",  "Elena",  "Eli",     "Ella",   "Emily",  "Emma",    "Eric",   "Erin",    "Ethan",
        "Eva",    "Evan",   "Felix",   "Fiona",  "Frank",  "Gabriel", "Gary",   "George",  "Grace",
        "Hannah", "Harry",  "Hazel",   "Heidi",  "Henry",  "Holly",   "Hugo",   "Ian",     "Iris",
        "Isaac",  "Ivan",   "Jack",    "Jade",   "James",  "Jane",    "Jason",  "Jenny",   "Jesse",
        "Joel",   "John",   "Jonas",   "Jose",   "Julia",  "Julian",  "Kate",   "Kevin",   "Kira",
        "Kyle",   "Laura",  "Leah",    "Leo",    "Liam",   "Lily",    "Linda",  "Lisa",    "Logan",
        "Lucas",  "Lucy",   "Luis",    "Luke",   "Maria",  "Mark",    "Marta",  "Mason",   "Matt",
        "Maya",   "Megan",  "Mia",     "Mike",   "Milo",   "Molly",   "Nadia",  "Nathan",  "Nina",
        "Noah",   "Nora",   "Oliver",  "Olivia", "Omar",   "Oscar",   "Paul",   "Paula",   "Pedro",
        "Peter",  "Piper",  "Quinn",   "Rachel", "Ralph",  "Rita",    "Robin",  "Rosa",    "Ruby",
        "Ryan",   "Sam",    "Sara",    "Sean",   "Simon",  "Sofia",   "Sophie", "Stella",  "Steve",
        "Susan",  "Tara",   "Theo",    "Tina",   "Tom",    "Tony",    "Uma",    "Victor",  "Vera",
        "Wendy",  "Will",   "Xavier",  "Yara",   "Yusuf",  "Zack",    "Zoe",    "Ada",     "Axel",
        "Bianca", "Boris",  "Cody",    "Dora",   "Elsa",   "Emil",    "Freya",  "Greta",   "Hans",
        "Ines",   "Jonah",  "Karl",    "Lara",   "Lena",   "Marco",   "Nico",   "Otto",    "Rafael",
        "Selma",  "Tobias", "Ulla",    "Viktor", "Wanda",  "Yuri",    "Zara",   "Anton",   "Cleo",
        "Dario",  "Elio",   "Fabio",   "Gina",   "Ilse",   "Juno",    "Kai",    "Lotte",   "Mira",
        "Nils",   "Bo",     "Al",      "伟",     "芳",     "娜",      "敏",     "静",      "丽",
        "强",     "磊",     "军",      "洋",     "勇",     "艳",      "杰",     "娟",      "涛",
        "明",     "超",     "秀英",    "霞",     "平",     "さくら",  "ゆうき", "はると",  "あおい",
        "ひなた", "そら",   "りく",    "めい",   "ゆい",   "たける",  "みなと", "ことね",  "민준",
        "서연",   "지우",   "하은",    "도윤",   "서준",   "지민",    "수아",   "예준",    "하린",
        "현우",   "지아",   "Ace",     "Buddy",  "Champ",  "Lucky",   "Shadow", "Sunny",   "Rocky",
        "Ziggy",  "Boo",    "Max",
    };
}

// Player-style handles, some with digits.
std::vector<std::string> RestrictedNames() {
    // Fifteen first words times eight second words give 120 plain handles. The next 120 swap the
    // two words, cut the original first one to four letters and add a two-digit number that grows
    // by 7 modulo 100: "WolfSwif00", "FoxSwif07", and later "KnightDark98", then "GhostDark05".
    // Eight words with 3, 114 and 225 give 24 more, and six single entries bring the total to 270,
    // which RESTRICTED_COUNT must match.
    return {
        "SwiftWolf",   "SwiftFox",    "SwiftHawk",    "SwiftTiger",
        "SwiftBlade",  "SwiftStorm",  "SwiftKnight",  "SwiftGhost",
        "DarkWolf",    "DarkFox",     "DarkHawk",     "DarkTiger",
        "DarkBlade",   "DarkStorm",   "DarkKnight",   "DarkGhost",
        "RedWolf",     "RedFox",      "RedHawk",      "RedTiger",
        "RedBlade",    "RedStorm",    "RedKnight",    "RedGhost",
        "BlueWolf",    "BlueFox",     "BlueHawk",     "BlueTiger",
        "BlueBlade",   "BlueStorm",   "BlueKnight",   "BlueGhost",
        "IronWolf",    "IronFox",     "IronHawk",     "IronTiger",
        "IronBlade",   "IronStorm",   "IronKnight",   "IronGhost",
        "WildWolf",    "WildFox",     "WildHawk",     "WildTiger",
        "WildBlade",   "WildStorm",   "WildKnight",   "WildGhost",
        "SilentWolf",  "SilentFox",   "SilentHawk",   "SilentTiger",
        "SilentBlade", "SilentStorm", "SilentKnight", "SilentGhost",
        "LuckyWolf",   "LuckyFox",    "LuckyHawk",    "LuckyTiger",
        "LuckyBlade",  "LuckyStorm",  "LuckyKnight",  "LuckyGhost",
        "CrazyWolf",   "CrazyFox",    "CrazyHawk",    "CrazyTiger",
        "CrazyBlade",  "CrazyStorm",  "CrazyKnight",  "CrazyGhost",
        "MegaWolf",    "MegaFox",     "MegaHawk",     "MegaTiger",
        "MegaBlade",   "MegaStorm",   "MegaKnight",   "MegaGhost",
        "SuperWolf",   "SuperFox",    "SuperHawk",    "SuperTiger",
        "SuperBlade",  "SuperStorm",  "SuperKnight",  "SuperGhost",
        "NinjaWolf",   "NinjaFox",    "NinjaHawk",    "NinjaTiger",
        "NinjaBlade",  "NinjaStorm",  "NinjaKnight",  "NinjaGhost",
        "CosmicWolf",  "CosmicFox",   "CosmicHawk",   "CosmicTiger",
        "CosmicBlade", "CosmicStorm", "CosmicKnight", "CosmicGhost",
        "TurboWolf",   "TurboFox",    "TurboHawk",    "TurboTiger",
        "TurboBlade",  "TurboStorm",  "TurboKnight",  "TurboGhost",
        "PixelWolf",   "PixelFox",    "PixelHawk",    "PixelTiger",
        "PixelBlade",  "PixelStorm",  "PixelKnight",  "PixelGhost",
        "WolfSwif00",  "FoxSwif07",   "HawkSwif14",   "TigerSwif21",
        "BladeSwif28", "StormSwif35", "KnightSwif42", "GhostSwif49",
        "WolfDark56",  "FoxDark63",   "HawkDark70",   "TigerDark77",
        "BladeDark84", "StormDark91", "KnightDark98", "GhostDark05",
        "WolfRed12",   "FoxRed19",    "HawkRed26",    "TigerRed33",
        "BladeRed40",  "StormRed47",  "KnightRed54",  "GhostRed61",
        "WolfBlue68",  "FoxBlue75",   "HawkBlue82",   "TigerBlue89",
        "BladeBlue96", "StormBlue03", "KnightBlue10", "GhostBlue17",
        "WolfIron24",  "FoxIron31",   "HawkIron38",   "TigerIron45",
        "BladeIron52", "StormIron59", "KnightIron66", "GhostIron73",
        "WolfWild80",  "FoxWild87",   "HawkWild94",   "TigerWild01",
        "BladeWild08", "StormWild15", "KnightWild22", "GhostWild29",
        "WolfSile36",  "FoxSile43",   "HawkSile50",   "TigerSile57",
        "BladeSile64", "StormSile71", "KnightSile78", "GhostSile85",
        "WolfLuck92",  "FoxLuck99",   "HawkLuck06",   "TigerLuck13",
        "BladeLuck20", "StormLuck27", "KnightLuck34", "GhostLuck41",
        "WolfCraz48",  "FoxCraz55",   "HawkCraz62",   "TigerCraz69",
        "BladeCraz76", "StormCraz83", "KnightCraz90", "GhostCraz97",
        "WolfMega04",  "FoxMega11",   "HawkMega18",   "TigerMega25",
        "BladeMega32", "StormMega39", "KnightMega46", "GhostMega53",
        "WolfSupe60",  "FoxSupe67",   "HawkSupe74",   "TigerSupe81",
        "BladeSupe88", "StormSupe95", "KnightSupe02", "GhostSupe09",
        "WolfNinj16",  "FoxNinj23",   "HawkNinj30",   "TigerNinj37",
        "BladeNinj44", "StormNinj51", "KnightNinj58", "GhostNinj65",
        "WolfCosm72",  "FoxCosm79",   "HawkCosm86",   "TigerCosm93",
        "BladeCosm00", "StormCosm07", "KnightCosm14", "GhostCosm21",
        "WolfTurb28",  "FoxTurb35",   "HawkTurb42",   "TigerTurb49",
        "BladeTurb56", "StormTurb63", "KnightTurb70", "GhostTurb77",
        "WolfPixe84",  "FoxPixe91",   "HawkPixe98",   "TigerPixe05",
        "BladePixe12", "StormPixe19", "KnightPixe26", "GhostPixe33",
        "Wolf3",       "Wolf114",     "Wolf225",      "Fox3",
        "Fox114",      "Fox225",      "Hawk3",        "Hawk114",
        "Hawk225",     "Tiger3",      "Tiger114",     "Tiger225",
        "Blade3",      "Blade114",    "Blade225",     "Storm3",
        "Storm114",    "Storm225",    "Knight3",      "Knight114",
        "Knight225",   "Ghost3",      "Ghost114",     "Ghost225",
        "xX_Pro_Xx",   "Slicer99",    "CutMaster",    "Zed",
        "Q",           "1337",
    };
}

}  // namespace

// The function-local static is built on the first call, so it is ready even for code that runs
// during static initialization. The reference is to the live pool: whoever holds it sees later
// shuffles and resets.
std::vector<std::string>& RandomAINameManager::Pool() {
    static std::vector<std::string> names = GeneralNames();
    return names;
}

std::vector<std::string>& RandomAINameManager::RestrictedPool() {
    static std::vector<std::string> names = RestrictedNames();
    return names;
}

void RandomAINameManager::ShuffleList(int seed) {
    // A seed of 0 or less leaves the generator where it is, so the order then depends on earlier
    // draws. A positive seed resets the engine's generator, which also changes what its other
    // users draw next.
    if (seed > 0) Engine::Random::InitState(seed);
    // The general pool goes first, so the restricted pool's order depends on the draws spent here.
    // Each shuffle starts from the current order, so repeating a result with the same seed needs
    // the built-in order back first.
    ListExtensions::Shuffle(Pool());
    ListExtensions::Shuffle(RestrictedPool());
}

// Both getters move the same cursor, so alternating them skips entries: from 0, a general pick
// takes entry 0, a restricted one entry 1 and the next general one entry 2.
std::string RandomAINameManager::GetRandomName() {
    return Pick(Pool());
}

std::string RandomAINameManager::GetRandomNameRestricted() {
    return Pick(RestrictedPool());
}

// Needs a pool with at least one name. Example: the cursor stands at 260 after restricted picks; a
// general pick finds 260 >= 255, takes entry 0 and leaves 1, where the next restricted pick goes
// on.
std::string RandomAINameManager::Pick(const std::vector<std::string>& pool) {
    // The cursor is shared by both pools; after the longer pool moved it past the shorter one's
    // end, the shorter one starts again from its first entry.
    if (s_currentIndex < 0 || s_currentIndex >= static_cast<int>(pool.size())) s_currentIndex = 0;
    // A copy, so a later shuffle or reset does not change the caller's name.
    std::string name = pool[static_cast<std::size_t>(s_currentIndex)];
    ++s_currentIndex;
    // Wraps by the size of the pool just used: after entry 254 the general pool goes back to 0,
    // while the restricted pool goes on to 255 and wraps after 269.
    if (s_currentIndex >= static_cast<int>(pool.size())) s_currentIndex = 0;
    return name;
}

// Assigns into the existing vectors, so references from the pool getters stay valid, while
// references to single names do not. The generator is left alone, so a repeatable shuffle
// afterwards still needs a positive seed.
void RandomAINameManager::ResetForTesting() {
    Pool() = GeneralNames();
    RestrictedPool() = RestrictedNames();
    s_currentIndex = 0;
}
