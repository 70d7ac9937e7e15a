// The video formats of the open dialogs' file-type filters, one "description|patterns|" entry each,
// shared by the media import and the share page's file choice.
#pragma once

inline constexpr wchar_t kVideoFormatFilters[] =
    L"Real Media Files(*.RM;*.RMVB)|*.RM;*.RMVB|"
    L"Windows AVI Files(*.AVI)|*.AVI|"
    L"Windows Media Video Files(*.WMV)|*.WMV|"
    L"Advanced System Format(*.ASF)|*.ASF|"
    L"MPEG(*.MPG;*.MPEG;*.MPE;*.M1V;*.MPV2)|*.MPG;*.MPEG;*.MPE;*.M1V;*.MPV2|"
    L"MPEG4 Files(*.MP4)|*.MP4|"
    L"VCD(*.DAT)|*.DAT|"
    L"DVD(*.VOB)|*.VOB|"
    L"3GP(*.3GP;*.3G2)|*.3GP;*.3G2|"
    L"FLV(*.FLV)|*.FLV|"
    L"Quicktime Files(*.MOV)|*.MOV|"
    L"H.264/MPE AVC Video(*.m2ts;*.mts)|*.m2ts;*.mts|"
    L"iTunes Video Files(*.m4v)|*.m4v|"
    L"MKV Files(*.mkv)|*.mkv|"
    L"Digital Video Files(*.dv)|*.dv|"
    L"Microsoft Digital Video Recorder(*.dvr-ms)|*.dvr-ms|"
    L"WEBM Files(*.webm)|*.webm|"
    L"MPV Files(*.mpv)|*.mpv|"
    L"Nut Files(*.nut)|*.nut|"
    L"MPEG4 TS HD Video(*.ts)|*.ts|"
    L"Nullsoft stream Video(*.nsv)|*.nsv|"
    L"Raw h261 Files(*.h261)|*.h261|"
    L"Raw h264 Video Files(*.h264)|*.h264|";
