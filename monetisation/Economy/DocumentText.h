#pragma once
// A document's optional text as a plain one: empty when absent.

#include <string>

#include "settings/ServerObjectBaseClass.h"

namespace TNMarket {

inline const std::string& TextOf(const TNServer::Text& text) {
    static const std::string empty;
    return text ? *text : empty;
}

}  // namespace TNMarket
