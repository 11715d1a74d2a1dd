// The texts that the tests expect of the jobs, as code page 932 bytes: the
// reports' frame and head lines, the closing messages and the failure
// templates (job_outputs.h builds whole outputs of them). Spelled out here once,
// independently of the core's own text headers, so that a changed product
// text shows up as a failing test instead of changing both sides at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mobconv::test {

// 54 slashes frame every head line.
inline const std::string kSlashes(54, '/');

// "//　NAME について" in code page 932: the head line of a block in Error.txt
// or the report.
inline std::string HeadLine(std::string_view fileName) {
    return "//\x81\x40" + std::string(fileName) + " \x82\xC9\x82\xC2\x82\xA2\x82\xC4";
}

// The closing messages of the three jobs.
// mob_jp.txtが作成されました
inline constexpr std::string_view kNameListDone =
    "mob_jp.txt\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";
// 完了いたしました。
inline constexpr std::string_view kConvertDone =
    "\x8A\xAE\x97\xB9\x82\xA2\x82\xBD\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// mobReport.txtが作成されました。
inline constexpr std::string_view kReportDone =
    "mobReport.txt\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81\x42";

// The two file failure templates, "ファイル "PATH". SYSTEM は開けません" and
// "ファイル "PATH". SYSTEM を作成できません", in their parts and filled in with
// the path as the message shows it and the system's text.
// ファイル "
inline constexpr std::string_view kFileTextPrefix = "\x83\x74\x83\x40\x83\x43\x83\x8B \x22";
//  は開けません
inline constexpr std::string_view kFileOpenSuffix =
    " \x82\xCD\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
//  を作成できません
inline constexpr std::string_view kFileCreateSuffix =
    " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";
inline std::string FileOpenText(std::string_view shownPath, std::string_view systemText) {
    return std::string(kFileTextPrefix) + std::string(shownPath) + "\x22. " +
           std::string(systemText) + std::string(kFileOpenSuffix);
}
inline std::string FileCreateText(std::string_view shownPath, std::string_view systemText) {
    return std::string(kFileTextPrefix) + std::string(shownPath) + "\x22. " +
           std::string(systemText) + std::string(kFileCreateSuffix);
}
// The failure of a write: ストリームへの書き込みエラー
inline constexpr std::string_view kStreamWriteText =
    "\x83\x58\x83\x67\x83\x8A\x81\x5B\x83\x80\x82\xD6\x82\xCC\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x83"
    "\x47\x83\x89\x81\x5B";
// An output overwritten in place whose overwrite failed:
// "ファイル "PATH". SYSTEM で上書きが中断されたため、元の内容に戻しました", or where its
// old bytes could not be written back either
// "ファイル "PATH". SYSTEM で上書きが中断され、元の内容にも戻せませんでした。元の内容は "KEPT"
// にあります".
//  で上書きが中断されたため、元の内容に戻しました
inline constexpr std::string_view kOverwriteUndoneSuffix =
    " \x82\xC5\x8F\xE3\x8F\x91\x82\xAB\x82\xAA\x92\x86\x92\x66\x82\xB3\x82\xEA\x82\xBD\x82\xBD\x82"
    "\xDF\x81\x41\x8C\xB3\x82\xCC\x93\xE0\x97\x65\x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
//  で上書きが中断され、元の内容にも戻せませんでした。元の内容は "
inline constexpr std::string_view kOverwriteLeftMiddle =
    " \x82\xC5\x8F\xE3\x8F\x91\x82\xAB\x82\xAA\x92\x86\x92\x66\x82\xB3\x82\xEA\x81\x41\x8C\xB3\x82"
    "\xCC\x93\xE0\x97\x65\x82\xC9\x82\xE0\x96\xDF\x82\xB9\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5"
    "\x82\xBD\x81\x42\x8C\xB3\x82\xCC\x93\xE0\x97\x65\x82\xCD \x22";
// " にあります
inline constexpr std::string_view kOverwriteLeftSuffix =
    "\x22 \x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7";
inline std::string OverwriteUndoneText(std::string_view shownPath, std::string_view systemText) {
    return std::string(kFileTextPrefix) + std::string(shownPath) + "\x22. " +
           std::string(systemText) + std::string(kOverwriteUndoneSuffix);
}
inline std::string OverwriteLeftText(std::string_view shownPath, std::string_view systemText,
                                     std::string_view keptPath) {
    return std::string(kFileTextPrefix) + std::string(shownPath) + "\x22. " +
           std::string(systemText) + std::string(kOverwriteLeftMiddle) + std::string(keptPath) +
           std::string(kOverwriteLeftSuffix);
}
// リストのインデックスが範囲を超えています (N)
inline std::string ListIndexText(std::int32_t index) {
    return "\x83\x8A\x83\x58\x83\x67\x82\xCC\x83\x43\x83\x93\x83\x66\x83\x62\x83\x4E\x83\x58"
           "\x82\xAA\x94\xCD\x88\xCD\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (" +
           std::to_string(index) + ")";
}

}  // namespace mobconv::test
