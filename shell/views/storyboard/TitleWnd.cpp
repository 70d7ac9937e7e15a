// The title card's window: drops of templates and pictures, painting, selection, editing and the
// Delete key.
#include "shell/views/storyboard/TitleWnd.h"

#include <shlwapi.h>

#include "engine/canvas/FrameCanvasFit.h"
#include "engine/titles/TemplateStore.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/MediaEditor.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "skin/SkinValues.h"

namespace nsStoryboard {

namespace {

// Keeps the card in step with the storyboard's title and turns clicks, drops and the Delete key
// into requests to change it. The window never alters its own picture on input: it asks the
// storyboard, and OnStoryboardChanged rebuilds the cached picture and invalidates the window when
// a title change is reported. Painting uses only the cached bitmaps and the two boxes, so a new
// title shows only after ShowTitleAsItIs has run. Selection lives in the card model and is what
// lets EditTitle proceed.
constexpr Gdiplus::ARGB kSelectedFrame = 0xFF18C0FF;
constexpr Gdiplus::ARGB kPromptColour = 0xFFEEF6FF;
constexpr int kTitleTemplate = 2;
constexpr int kPictureKind = 0;

Gdiplus::Rect ToRect(const RECT& box)
{
    return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

// The left and top edges belong to the box, the right and bottom ones do not: a box from 10 to 110
// holds x = 10 and x = 109 but not 110.
bool Contains(const RECT& box, POINT point)
{
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

} // namespace

CTitleWnd::CTitleWnd(CStoryboard* storyboard) : m_shown(storyboard)
{
    Storyboard().AddObserver(this);
}
CTitleWnd::~CTitleWnd()
{
    // A storyboard passed in can outlive the card and would go on calling an observer that no
    // longer exists.
    Storyboard().RemoveObserver(this);
}

void CTitleWnd::OnStoryboardChanged(const SStoryboardChange& change)
{
    // Changes of other parts are skipped, so they do not cost a new rendering of the title.
    if (change.part != EStoryboardPart::Title)
        return;
    ShowTitleAsItIs();
    Repaint();
}

// The pointers are kept, not owned. Call this before Create, which uses the settings to find the
// skin folder; a null executive or editor only turns off the actions that need it.
void CTitleWnd::SetInterfaces(ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language,
                              IMediaEditor* editor)
{
    m_executive = executive;
    m_settings = settings;
    m_language = language;
    m_editor = editor;
}

BOOL CTitleWnd::Create(const RECT& rect, const std::wstring& params, CWnd* parent)
{
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, 0))
        return FALSE;
    std::wstring value = params;
    // "frame.png,10,20,300,200" splits at the first comma into the file name "frame.png" and the
    // box text "10,20,300,200". Without a comma the whole text is the file name and the box is
    // read from an empty text.
    const size_t comma = value.find(L',');
    const std::wstring frameName = value.substr(0, comma);
    value = comma == std::wstring::npos ? std::wstring() : value.substr(comma + 1);
    m_pictureBox = nsSkin::ReadSkinRect(value);
    m_fittedBox = m_pictureBox;
    // PathAppendW expects a buffer of MAX_PATH characters, and lstrcpynW cuts the folder so that
    // its terminating zero still fits. If the joined path would be too long the append fails and
    // the card has no frame picture.
    wchar_t frame[MAX_PATH] = {};
    lstrcpynW(frame, CurrentSkinFolder(m_settings).c_str(), MAX_PATH);
    if (!frameName.empty() && PathAppendW(frame, frameName.c_str()))
        m_frame = LoadPicture(frame);
    ShowTitleAsItIs();
    DragAcceptFiles(TRUE);
    return TRUE;
}

HRESULT CTitleWnd::GetName(wchar_t* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    // A size of zero or less writes nothing and still succeeds. A name that does not fit is cut to
    // size - 1 characters plus the terminating zero.
    if (size > 0)
        lstrcpynW(buffer, m_name.c_str(), size);
    return S_OK;
}

HRESULT CTitleWnd::Destroy()
{
    // The window goes while the object is still whole, as its last messages are handled by this
    // class. The object must have been made with new, and the caller may not touch it after this
    // call.
    if (m_hWnd)
        DestroyWindow();
    delete this;
    return S_OK;
}

void CTitleWnd::ShowTitleAsItIs()
{
    // Drawn from the title, as its thumbnail was made: a thumbnail file shows the template's own
    // words and colours, not the user's. The stored thumbnail stands in when nothing can be drawn.
    const SC_Title_Profile* title = m_card.Title();
    // Dropped first, so that an emptied card does not go on showing the picture of the title it
    // had.
    m_titlePicture.reset();
    if (title)
        m_titlePicture = RenderTitleFrameAt(*title, TitleThumbnailTime(title->totalTimeMs));
    if (!m_titlePicture && title)
        m_titlePicture = LoadPicture(title->thumbPath);
    // Starts from the full box and is narrowed only for a picture, so a box fitted to an earlier
    // picture never remains.
    m_fittedBox = m_pictureBox;
    if (m_titlePicture)
        m_fittedBox = FitPictureToFrame(m_pictureBox, RECT{0, 0, static_cast<LONG>(m_titlePicture->GetWidth()),
                                                           static_cast<LONG>(m_titlePicture->GetHeight())});
}

void CTitleWnd::SetTitleProfile(const SC_Title_Profile& title)
{
    Storyboard().SetTitleProfile(title);
}

void CTitleWnd::ClearTitle()
{
    Storyboard().ClearTitle();
}

void CTitleWnd::EditTitle()
{
    // Needs a title, an editor and the selection; a double click therefore selects the card before
    // it calls here.
    if (!m_card.HasTitle() || !m_editor || !m_card.Selected())
        return;
    // A null result means there is nothing to take over, and neither the storyboard nor the
    // preview is told.
    if (const SC_Title_Profile* edited = m_editor->EditTitle(m_card.Title())) {
        Storyboard().TakeEditedTexts(*edited);
        RaiseSelectionChanged(); // the preview plays the title as it is now
    }
}

void CTitleWnd::RaiseSelectionChanged()
{
    if (!m_executive)
        return;
    SCommandParam param;
    // The cast to the interface comes before the cast to a number: with several base classes the
    // address of that part can differ from the object's own, and the receiver gets only the
    // number.
    param.words[4] = reinterpret_cast<INT_PTR>(static_cast<IMorviAppModuleView*>(this));
    // Points at the storyboard's own title and is null while the card is empty, as a click on an
    // empty card is reported too.
    param.words[5] = reinterpret_cast<INT_PTR>(m_card.Title());
    m_executive->Execute(L"ChangeSelectItem", kCommandClick, &param);
}

void CTitleWnd::RaiseAddItemRet()
{
    if (!m_executive)
        return;
    SCommandParam param;
    param.words[4] = 1;
    m_executive->Execute(L"OnCmdAddItemRet", kCommandClick, &param);
}

// Tries the name as a template drag text first and as a picture file second. Unknown templates,
// missing files and other kinds of media end without a change and without an answer to the
// executive.
void CTitleWnd::DropItem(const std::wstring& name)
{
    int type = 0;
    int id = 0;
    if (ReadTemplateDragText(name, type, id)) {
        SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
        SC_Profile_ShortInfo* info = store->FindProfile(type, id);
        if (!info)
            return;
        if (type == kTitleTemplate) {
            // The store's title is handed over by reference, and the storyboard keeps its own
            // title from it.
            if (const SC_Title_Profile* title = store->FindTitle(id))
                Storyboard().SetTitleProfile(*title);
        }
        Repaint();
        RaiseAddItemRet();
        return;
    }
    if (!PathFileExistsW(name.c_str()) || MediaKindOf(name) != kPictureKind)
        return;
    // The title takes the picture's size (upright, as it is drawn).
    const std::unique_ptr<Gdiplus::Bitmap> picture = LoadPicture(name);
    // A picture that cannot be loaded gives 0 by 0 and is still passed on with its name.
    const int width = picture ? static_cast<int>(picture->GetWidth()) : 0;
    const int height = picture ? static_cast<int>(picture->GetHeight()) : 0;
    Storyboard().SetPictureTitle(name, width, height);
    RaiseAddItemRet();
}

void CTitleWnd::OnDropFiles(HDROP drop)
{
    // The names are read before DragFinish, which frees the memory behind the handle.
    const std::vector<std::wstring> names = DroppedNamesLastFirst(drop);
    DragFinish(drop);
    // The card holds one title, so a drop of several files is ignored as a whole.
    if (names.size() == 1)
        DropItem(names.front());
}

BOOL CTitleWnd::PreTranslateMessage(MSG* msg)
{
    // Only a key released in this very window counts; OnLButtonUp gives the window the focus,
    // which is what brings the key here.
    if (msg->message == WM_KEYUP && msg->wParam == VK_DELETE && msg->hwnd == m_hWnd) {
        ClearTitle();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CTitleWnd::OnLButtonUp(UINT, POINT point)
{
    // Tested against the whole picture box, so the bands beside a fitted picture count as the
    // card. A click outside the box takes the selection away.
    const bool inside = Contains(m_pictureBox, point);
    m_card.SetSelected(inside);
    if (inside)
        RaiseSelectionChanged();
    ::SetFocus(m_hWnd);
    Repaint();
}

void CTitleWnd::OnLButtonDblClk(UINT, POINT)
{
    m_card.SetSelected(true);
    EditTitle();
}

void CTitleWnd::Repaint()
{
    // No erasing is asked for: OnPaint fills the whole picture itself, and erasing first would
    // flicker.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CTitleWnd::OnPaint()
{
    PaintBuffered(m_hWnd, [this](Gdiplus::Graphics& graphics, const RECT&) {
        graphics.Clear(Gdiplus::Color(0xFF000000));
        if (m_frame)
            graphics.DrawImage(m_frame.get(), 0, 0, static_cast<INT>(m_frame->GetWidth()),
                               static_cast<INT>(m_frame->GetHeight()));
        if (m_titlePicture) {
            // The picture is scaled into the fitted box, while the selection frame below follows
            // the full picture box.
            graphics.DrawImage(m_titlePicture.get(), ToRect(m_fittedBox));
            if (m_card.Selected()) {
                Gdiplus::Pen pen(Gdiplus::Color(kSelectedFrame), 3.0f);
                graphics.DrawRectangle(&pen, ToRect(m_pictureBox));
            }
            // Leaves only the drawing function; the prompt is for an empty card.
            return;
        }
        const auto font = MakePromptFont();
        if (!font)
            return;
        const std::wstring prompt = Translate(m_language, L"Drag Title", L"TitleWnd");
        Gdiplus::SolidBrush brush{Gdiplus::Color(kPromptColour)};
        Gdiplus::StringFormat format;
        // Centred both ways, as the strips centre theirs: a prompt at the left edge of the
        // picture box looked misplaced beside them.
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        const Gdiplus::Rect box = ToRect(m_pictureBox);
        const Gdiplus::RectF area(static_cast<Gdiplus::REAL>(box.X), static_cast<Gdiplus::REAL>(box.Y),
                                  static_cast<Gdiplus::REAL>(box.Width), static_cast<Gdiplus::REAL>(box.Height));
        graphics.DrawString(prompt.c_str(), -1, font.get(), area, &format, &brush);
    });
}

} // namespace nsStoryboard
