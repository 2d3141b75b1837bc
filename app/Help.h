// The program's help: the contents, a topic by its number, and the closing of the help window.
#pragma once

namespace tes {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void Contents() = 0;
    virtual void Topic(int context) = 0;
    virtual void Quit() = 0;
};

// The topics that the program asks for.
inline constexpr int kFieldsTopic = 1;    // the settings' two fields
inline constexpr int kSettingsTopic = 23;  // the settings dialog

}  // namespace tes
