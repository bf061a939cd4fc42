// The route of commands that no control handles, shared by both front-ends:
// the dialog hands them to the application.
#pragma once

// The standard help command (F1).
inline constexpr unsigned ID_HELP = 0xE146;

// Where a dialog sends the commands it does not handle itself.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // True when the command was handled.
    virtual bool OnCmdMsg(unsigned commandId) = 0;
};

// The application's end of the route: it takes the help command, for which
// the one-name dialog offers nothing (the guide opens from the list
// windows), so that F1 leads nowhere else.
class CAppCommands : public CCmdTarget {
public:
    bool OnCmdMsg(unsigned commandId) override {
        if (commandId != ID_HELP) return false;
        OnHelp();
        return true;
    }

private:
    void OnHelp() {}
};
