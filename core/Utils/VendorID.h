#pragma once
// The install's stable device identifier, kept in the save store as "vendor_id". Created on the
// first request: the MD5 of the platform's device identifier, or, on a device that has none, the
// package id, ':' and the MD5 of the time and a random number. It is written to disk at once, so
// a crash before the first pause cannot give the install a second id.

#include <string>

namespace TNCore::Utils {

class VendorID {
public:
    static constexpr const char* VALUE_KEY = "vendor_id";
    static constexpr const char* PACKAGE_PREFIX = "com.quendril.vantro:";

    /// The saved id, or a new one (saved) when none is saved.
    static std::string get();
};

}  // namespace TNCore::Utils
