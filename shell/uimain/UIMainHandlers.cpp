// The module's rows of the command table, forwarded to the handlers with the module's windows.
#include "shell/uimain/UIMainModule.h"

#include "media/MediaFileTypeManager.h"
#include "shell/uimain/ModuleCommandWindows.h"
#include "shell/uimain/UIMainCommands.h"
#include "shell/views/MainAppDlg.h"
#include "shell/views/export/ExportFileWnd.h"
#include "shell/views/titlenav/TitleNavStartup.h"

namespace {

int MediaKindOf(const std::wstring& path)
{
    IMediaFileTypeManager* types = GetMediaFileTypeManager();
    IMediaFile* file = types ? types->CreateMediaFile(path.c_str()) : nullptr;
    if (!file)
        return -1;
    const int kind = file->GetKind();
    delete file;
    return kind;
}

} // namespace

void CMorviAppModuleUIMain::MakeCommands()
{
    m_commandWindows = std::make_unique<CModuleCommandWindows>(*m_mainDialog, m_storyboard);
    SCommandContext context;
    context.executive = static_cast<ICommandExecutive*>(this);
    context.ui = static_cast<IUIOperation*>(this);
    context.windows = m_commandWindows->Windows();
    context.mediaKind = MediaKindOf;
    context.frameCapture = [this](IFrameCapture** capture) {
        void* out = nullptr;
        if (!GetBus())
            return E_POINTER;
        const HRESULT hr = QueryBusInterface(ID_FramegrabModule, IID_IFrameCapture, &out);
        *capture = static_cast<IFrameCapture*>(out);
        return hr;
    };
    // Settings and language are known once the features are fetched; the context is made again then.
    context.settings = m_settings;
    context.language = m_language;
    m_commandWindows->SetViewBlock(ViewBlock());
    m_commandWindows->SetExportDialog([this]() -> CSkinDialogEx* { return m_exportDialog.get(); });
    m_commandWindows->SetTitleNavigation([this] {
        return static_cast<int>(nsTitleNav::RunTitleNavigation(ViewBlock(), FindTitleCard(), m_mediaEditor, m_product));
    });
    m_commands = std::make_unique<CUIMainCommands>(std::move(context));
}

void CMorviAppModuleUIMain::RunStartupNavigation()
{
    // The title the start-up put on the card is where a new show begins: nothing to ask about
    // until the user adds to it, the media page's pictures included. What acts on the storyboard
    // follows it as after New: the card's title alone can be edited, cleared and made.
    if (m_commands) {
        m_commands->NoteStoryboardSaved();
        m_commands->FollowStoryboard();
    }
    const bool mediaPage = m_settings && m_settings->GetInt(L"NextSkp", 0, 1) != 1;
    if (mediaPage && m_commandWindows->Windows().navigation->RunMediaNavigation() == 1)
        Execute(L"BtnStart", kCommandClick, nullptr);
}

#define VOSTREL_FORWARD(handler, result)                                                                               \
    HRESULT CMorviAppModuleUIMain::handler(const wchar_t* name, int kind, SCommandParam* param)                        \
    {                                                                                                                  \
        return m_commands ? m_commands->handler(name, kind, param) : (result);                                         \
    }
VOSTREL_WINDOW_HANDLERS(VOSTREL_FORWARD)
#undef VOSTREL_FORWARD
