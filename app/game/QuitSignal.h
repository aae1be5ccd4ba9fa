#pragma once
// SIGTERM and SIGINT end the game through its quit path (pause, quit, preferences saved), as
// closing the window does, instead of killing it mid-frame: the frame loops poll the request.

class QuitSignal {
public:
    /// Installs the handlers; call before the window library starts, which then keeps them.
    static void Install();
    /// A signal asked the game to quit.
    static bool Requested();
    /// The signal that asked, 0 for none.
    static int Signal();
};
