#pragma once
// The game's client A/B tests, an editor-made data asset: a JSON text resource such as
// "Configs/ClientABTests" of the form
//   {"clientABTests": [{"assignPlayers": true, "testID": "shop_layout",
//                       "groups": [{"clientID": "grid", "weight": 1}, {"clientID": "list",
//                       "weight": 3}]}]}

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TNServer::ClientAB {

struct ClientABTestGroup {
    /// The group's id as the game knows it.
    std::string clientID;
    float weight = 0.f;
};

struct ClientABTest {
    /// Installs are put into this test.
    bool assignPlayers = true;
    std::string testID;
    std::vector<ClientABTestGroup> groups;
};

class ClientABTestScriptable {
public:
    std::vector<ClientABTest> clientABTests;

    /// Loads the asset from a text resource; none (with the reason logged) when it is missing or
    /// malformed.
    static std::shared_ptr<ClientABTestScriptable> Load(const std::string& resourcePath);
    /// The same from the text; `error` gets the reason of a none. A weight that is negative or
    /// not a finite number is refused, since it would break the weighted draw.
    static std::shared_ptr<ClientABTestScriptable> FromText(std::string_view text,
                                                            std::string& error);
};

}  // namespace TNServer::ClientAB
