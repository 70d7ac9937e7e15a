// The end of a production run: the final encode, the report to the sink, opening the output folder.
#include "engine/production/CreateVideoDispat.h"

#include <shellapi.h>

#include "common/FileSystem.h"
#include "common/Format.h"
#include "common/Path.h"
#include "engine/production/EncoderCommands.h"
#include "interfaces/CommandLineBuilder.h"

namespace {

std::wstring WithMp4Extension(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return path + L".mp4";
    return path.substr(0, dot) + L".mp4";
}

} // namespace

bool WritesBuiltInMp4(const SCodecInfo& codec)
{
    return codec.uploadFlag != 0 ||
           (std::wstring(codec.audioCodec) == L"aac" && std::wstring(codec.videoCodec) == L"h264");
}

namespace {

const wchar_t kOutputErrorFormat[] =
    L"Error Output file: %ls! \nPlease check the output folder and then start to create your video again.";
const wchar_t kOutputError[] =
    L"Error Output file! \nPlease check the output folder and then start to create your video again.";
const wchar_t kRunErrorFormat[] = L"Error Create Video: 0x%08lX! \nPlease start to create your video again.";

void OpenFolderInExplorer(const std::wstring& outputPath)
{
    const std::wstring folder = nsWin::FolderOf(outputPath);
    ShellExecuteW(nullptr, L"open", L"explorer.exe", folder.c_str(), nullptr, SW_SHOWNORMAL);
}

} // namespace

HRESULT CCreateVideoDispat::FinalEncode(SProgressRange& range, const std::wstring& currentVideo,
                                        std::wstring& outputPath)
{
    if (!m_commandLineBuilder)
        return E_POINTER; // no conversion module: the format cannot be made
    // The settings as chosen: the final encode makes the chosen frame size of the drawn frames.
    SCodecInfo chosen = m_codec;
    chosen.width = m_outputSize.cx;
    chosen.height = m_outputSize.cy;
    std::wstring buffer(kCommandLineCapacity, L'\0');
    const HRESULT built = m_commandLineBuilder->BuildCommandLine(buffer.data(), kCommandLineCapacity,
                                                                 currentVideo.c_str(), &chosen, outputPath.c_str(), 2);
    buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
    if (FAILED(built) || buffer.empty())
        return FAILED(built) ? built : E_FAIL;
    return RunFFmpeg(range, buffer, ProgressAbsolute, outputPath);
}

std::wstring ProducedOutputPath(const SCodecInfo& codec)
{
    return WritesBuiltInMp4(codec) ? WithMp4Extension(codec.outputPath) : std::wstring(codec.outputPath);
}

std::wstring OutputErrorText(const std::wstring& outputPath)
{
    return outputPath.empty() ? std::wstring(kOutputError) : nsWin::Format(kOutputErrorFormat, outputPath.c_str());
}

void CCreateVideoDispat::FinishRun(HRESULT runResult, const std::wstring& outputPath)
{
    ReportEnd(runResult, outputPath);
    // Whatever the end, nothing of the run stays behind in the temporary folder. After the report,
    // so the user is not kept waiting for it; the run ends only when this is done.
    if (!m_keepTempFiles)
        m_tempSweeper->Empty();
}

void CCreateVideoDispat::ReportEnd(HRESULT runResult, const std::wstring& outputPath)
{
    if (runResult != S_OK) {
        // A cancel ends the run as cancelled, whichever step noticed it first; the sink shows its own words.
        if (IsCancelled()) {
            if (m_sink)
                m_sink->OnFinish(L"", static_cast<int>(E_ABORT));
            return;
        }
        // A failure always says something: a step that left no text of its own gets the code.
        std::wstring text = ErrorText();
        if (text.empty())
            text = nsWin::Format(kRunErrorFormat, static_cast<unsigned long>(runResult));
        if (m_sink)
            m_sink->OnFinish(text.c_str(), static_cast<int>(runResult));
    } else if (m_codec.uploadFlag) {
        // The video stands before the upload starts: neither its failure nor a cancel takes it away.
        m_videoMade.store(true);
        UploadAfterProduction(outputPath);
        ReportProgress(100, ProgressUpload);
        if (m_openFolderOnFinish)
            OpenFolderInExplorer(outputPath);
    } else {
        m_videoMade.store(true);
        ReportProgress(100, ProgressUpload);
        if (m_openFolderOnFinish)
            OpenFolderInExplorer(outputPath);
        const std::wstring text = ErrorText();
        if (m_sink)
            m_sink->OnFinish(text.c_str(), 0);
    }
}
