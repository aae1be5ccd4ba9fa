#pragma once
// One flag, set when the application quits; the scene-singleton base reads it so that nothing is
// created while the process goes down.

namespace TNCore::Utils {

class ApplicationQuitting {
public:
    bool quitting = false;
};

}  // namespace TNCore::Utils
