/*
 * Keeps the leaderboard sorted without sorting on every score. Players enter the shared list of
 * raw pointers in Awake and leave it in OnDestroy, so an entry must never outlive its player.
 * Registering or scoring only sets a flag on the Ranking instance. A routine started in OnEnable
 * looks at that flag at each frame's end, sorts if it is set, and then raises the event.
 */
#include "screens/Ranking/Ranking.h"

#include <algorithm>
#include <cctype>

#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"

namespace TNGameplay {

namespace {

// What buttons call ("m_onClickCalls").
const bool s_operationsRegistered = [] {
    Engine::AnimationEvents::Register<RankedPlayer>(
        "AddPoints",
        [](RankedPlayer& p, const Engine::AnimationEvent& e) { p.AddPoints(e.intParameter); });
    return true;
}();

}  // namespace

void RankedPlayer::Reflect(Engine::FieldList& f) {
    f.Field("m_points", &RankedPlayer::m_points);
    f.Field("m_name", &RankedPlayer::m_name);
    f.Field("m_isLocalPlayer", &RankedPlayer::m_isLocalPlayer);
}

void RankedPlayer::Awake() {
    Ranking::RegisterElement(this);
}

void RankedPlayer::OnDestroy() {
    Ranking::DeregisterElement(this);
}

// Writes the fields directly and marks no change, so the new values affect the order only at the
// next marked re-sort.
void RankedPlayer::Init(const std::string& name, bool isLocal) {
    m_name = name;
    m_isLocalPlayer = isLocal;
    m_points = 0;
}

void RankedPlayer::AddPoints(std::int32_t points) {
    m_points += points;
    Ranking::ScoreChanged();
}

void RankedPlayer::SetPoints(std::int32_t points) {
    m_points = points;
    Ranking::ScoreChanged();
}

Ranking::BasicDelegate& Ranking::RankingChanged() {
    static BasicDelegate s_event;
    return s_event;
}

void Ranking::RegisterElement(RankedPlayer* player) {
    if (!player) return;
    // A second registration adds no duplicate row, but still marks a change.
    if (std::find(s_ranking.begin(), s_ranking.end(), player) == s_ranking.end())
        s_ranking.push_back(player);
    ScoreChanged();
}

void Ranking::DeregisterElement(RankedPlayer* player) {
    // Removing an entry keeps the others in order, so no re-sort is marked.
    s_ranking.erase(std::remove(s_ranking.begin(), s_ranking.end(), player), s_ranking.end());
}

void Ranking::ScoreChanged() {
    // When there is no instance, nothing is marked.
    if (Ranking* ranking = Instance()) ranking->m_scoreChanged = true;
}

int Ranking::CultureCompare(const std::string& a, const std::string& b) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which plain char can hold for non-ASCII bytes.
    const auto fold = [](unsigned char c) { return std::tolower(c); };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int fa = fold(static_cast<unsigned char>(a[i]));
        const int fb = fold(static_cast<unsigned char>(b[i]));
        if (fa != fb) return fa < fb ? -1 : 1;
    }
    // With an equal common part the shorter text goes first, so "Ann" comes before "Anna".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Reached only when the texts match apart from case; the first difference decides, so "anna"
    // comes before "Anna".
    for (std::size_t i = 0; i < n; ++i) {
        const bool la = std::islower(static_cast<unsigned char>(a[i])) != 0;
        const bool lb = std::islower(static_cast<unsigned char>(b[i])) != 0;
        if (la != lb) return la ? -1 : 1;
    }
    return 0;
}

int Ranking::Compare(const RankedPlayer& x, const RankedPlayer& y) {
    if (x.Points() != y.Points()) return x.Points() > y.Points() ? -1 : 1;
    if (&x == &y) return 0;
    if (x.IsLocalPlayer() != y.IsLocalPlayer()) return x.IsLocalPlayer() ? -1 : 1;
    // The minus reverses the text order: for "Anna" against "Bob" CultureCompare gives -1, this
    // gives 1, and Bob ranks higher.
    return -CultureCompare(x.Name(), y.Name());
}

void Ranking::ResortIfChanged() {
    if (!m_scoreChanged) return;
    std::sort(s_ranking.begin(), s_ranking.end(),
              [](const RankedPlayer* x, const RankedPlayer* y) { return Compare(*x, *y) < 0; });
    // Cleared before the event, so a handler that changes a score marks a new re-sort for a later
    // pass instead of having its mark wiped.
    m_scoreChanged = false;
    RankingChanged().Invoke();
}

namespace {

// At the end of every frame, after every per-frame update has had its chance to score.
Engine::Routine ResortAtEndOfFrames(Ranking* ranking) {
    for (;;) {
        // Waiting comes before the check, so many score changes in one frame cost one sort and one
        // event.
        co_await Engine::WaitEndOfFrame{};
        ranking->ResortIfChanged();
    }
}

}  // namespace

void Ranking::OnEnable() {
    StartRoutine(ResortAtEndOfFrames(this));
}

ENGINE_REGISTER_COMPONENT(RankedPlayer, "TNGameplay.RankedPlayer");
ENGINE_REGISTER_COMPONENT(Ranking, "TNGameplay.Ranking");

}  // namespace TNGameplay
