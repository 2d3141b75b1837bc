// The help through HTML Help, whose library is loaded from the system folder when first needed.
// The help file's full path is built before each call, from the program's own folder.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Help.h"

namespace tes {

class HtmlHelpViewer : public HelpViewer {
public:
    // What reaches the system: window, help file, command, data. Replaceable for the tests.
    using Call = std::function<void(HWND, const std::wstring& file, UINT command, DWORD_PTR data)>;

    explicit HtmlHelpViewer(HWND* owner) : owner_(owner) {}
    void Contents() override;
    void Topic(int context) override;
    void Quit() override;
    void SetCall(Call call) { call_ = std::move(call); }

    // HTML Help's commands.
    static constexpr UINT kDisplayToc = 0x0001;
    static constexpr UINT kHelpContext = 0x000F;
    static constexpr UINT kCloseAll = 0x0012;

    // The help file beside the program.
    static std::wstring File();

private:
    void Send(UINT command, DWORD_PTR data);
    HWND* owner_;
    Call call_;
    bool opened_ = false;
};

}  // namespace tes
