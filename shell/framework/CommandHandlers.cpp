// Default handlers: E_NOTIMPL until the user-interface module overrides them; the profile combo's row does nothing.
#include "shell/framework/CommandHandlers.h"

HRESULT CCommandHandlers::OnSetLabelText(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnChangeSelectItem(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnRegisterInterface(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnFramegrab(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnShowThumbnail(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnPreviewFile(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnPreviewProfile(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnPowerOff(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnAddImage(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnEdit(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnClear(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnMore(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnAddMusic(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnDelete(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnMaximize(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnUnifiedTransition(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnImportFile(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnThumbnailImage(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnThumbnailVideo(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnThumbnailAll(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnThumbnailAudio(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnExportWindowButton(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnProfileCombo(const wchar_t*, int, SCommandParam*) { return S_OK; }
HRESULT CCommandHandlers::OnBtnSaveProject(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnStart(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnCmdAddItemRet(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnOpenProject(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnNewProject(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnSaveVideo(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnCbResolution(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnDownProfile(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnNextSkip(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnMediaNavDlgFinish(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
HRESULT CCommandHandlers::OnBtnMediaNavDlgClose(const wchar_t*, int, SCommandParam*) { return E_NOTIMPL; }
