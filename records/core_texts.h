// Every fixed text that the core writes into a file or puts into a message.
// All of them are code page 932 bytes, spelled out as escapes; the text as it
// reads stands in the comment above each one. The tests pin every constant
// against its UTF-8 form through the codec.
#pragma once

#include <string_view>

namespace mobconv::texts {

// リストのインデックスが範囲を超えています (%d)
inline constexpr std::string_view kListIndexError =
    "\x83\x8A\x83X\x83g\x82\xCC\x83"
    "C\x83\x93\x83"
    "f\x83"
    "b\x83N\x83X\x82\xAA\x94\xCD\x88\xCD"
    "\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (%d)";
// ファイル "%s". %s は開けません
inline constexpr std::string_view kFileOpenError =
    "\x83t\x83@\x83"
    "C\x83\x8B \x22%s\x22. %s \x82\xCD\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1";
// ファイル "%s". %s を作成できません
inline constexpr std::string_view kFileCreateError =
    "\x83t\x83@\x83"
    "C\x83\x8B \x22%s\x22. %s \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC"
    "\x82\xB9\x82\xF1";
// ストリームへの書き込みエラー
inline constexpr std::string_view kStreamWriteError =
    "\x83X\x83g\x83\x8A\x81[\x83\x80\x82\xD6\x82\xCC\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x83G\x83\x89"
    "\x81[";

// An output overwritten in place (its folder lets no file be made beside it)
// whose overwrite failed: the full path and the system's text; the old bytes
// were written back.
// ファイル "%s". %s で上書きが中断されたため、元の内容に戻しました
inline constexpr std::string_view kOverwriteUndoneError =
    "\x83t\x83@\x83"
    "C\x83\x8B \x22%s\x22. %s \x82\xC5\x8F\xE3\x8F\x91\x82\xAB\x82\xAA\x92\x86\x92"
    "f\x82\xB3\x82\xEA\x82\xBD\x82\xBD\x82\xDF\x81"
    "A\x8C\xB3\x82\xCC\x93\xE0\x97"
    "e\x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
// The same where writing the old bytes back failed too: the full path, the
// system's text and the full path of the copy of the old bytes.
// ファイル "%s". %s で上書きが中断され、元の内容にも戻せませんでした。元の内容は "%s" にあります
inline constexpr std::string_view kOverwriteLeftError =
    "\x83t\x83@\x83"
    "C\x83\x8B \x22%s\x22. %s \x82\xC5\x8F\xE3\x8F\x91\x82\xAB\x82\xAA\x92\x86\x92"
    "f\x82\xB3\x82\xEA\x81"
    "A\x8C\xB3\x82\xCC\x93\xE0\x97"
    "e\x82\xC9\x82\xE0\x96\xDF\x82\xB9\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81"
    "B\x8C\xB3\x82\xCC\x93\xE0\x97"
    "e\x82\xCD \x22%s\x22 \x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7";

// A UTF-8 input whose character has no code page 932 form: the file's full
// path, the line (from 1) and the code point in hex, four digits at least.
// ファイル "%s". %s 行目の文字 U+%s はコードページ 932 にありません
inline constexpr std::string_view kUnencodableCharacterError =
    "\x83t\x83@\x83"
    "C\x83\x8B \x22%s\x22. %s \x8Ds\x96\xDA\x82\xCC\x95\xB6\x8E\x9A U+%s "
    "\x82\xCD\x83R\x81[\x83h\x83y\x81[\x83W 932 \x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// Bytes that are no UTF-8 in an input read as UTF-8 (one that starts with
// the byte-order mark): the file's full path, the line and the bytes in hex.
// ファイル "%s". %s 行目のバイト %s は UTF-8 として読めません
inline constexpr std::string_view kInvalidUtf8Error =
    "\x83t\x83@\x83"
    "C\x83\x8B \x22%s\x22. %s \x8Ds\x96\xDA\x82\xCC\x83o\x83"
    "C\x83g %s \x82\xCD UTF-8 \x82\xC6\x82\xB5\x82\xC4\x93\xC7\x82\xDF\x82\xDC\x82\xB9\x82\xF1";

// Closing messages of the three jobs.
// mob_jp.txtが作成されました
inline constexpr std::string_view kNameListDone =
    "mob_jp.txt\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";
// 完了いたしました。
inline constexpr std::string_view kConvertDone =
    "\x8A\xAE\x97\xB9\x82\xA2\x82\xBD\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// mobReport.txtが作成されました。
inline constexpr std::string_view kReportDone =
    "mobReport.txt\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";

// Head lines of Error.txt and of the report: "//", the full-width space, a
// file name, one ASCII blank and "について".
// //　
inline constexpr std::string_view kHeadPrefix = "//\x81@";
//  について
inline constexpr std::string_view kHeadSuffix = " \x82\xC9\x82\xC2\x82\xA2\x82\xC4";
// Failures that do not come from the core and so carry no message of their
// own, as the window and the command line show them.
// メモリが不足しています
inline constexpr std::string_view kOutOfMemory =
    "\x83\x81\x83\x82\x83\x8A\x82\xAA\x95s\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7";
// 不明なエラーが発生しました
inline constexpr std::string_view kUnknownFailure =
    "\x95s\x96\xBE\x82\xC8\x83G\x83\x89\x81["
    "\x82\xAA\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
// 54 slashes frame every head line.
inline constexpr std::string_view kSlashLine =
    "//////////////////////////////////////////////////////";

// Our own text for a path that names no regular file (a folder, a FIFO, a
// device): the system has no error of its own for it.
inline constexpr std::string_view kNotRegularFile = "Not a regular file";
// Our own text for an input that was written, cut, grown or replaced while a
// job read it: what was read may be no version of the file at all.
// 読み込み中に変更されました
inline constexpr std::string_view kChangedWhileRead =
    "\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x92\x86\x82\xC9\x95\xCF\x8D"
    "X\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";

// Fixed file names in the program folder.
inline constexpr std::string_view kNameListFile = "mob_jp.txt";
inline constexpr std::string_view kCheckListFile = "mob_jp_chk.txt";
inline constexpr std::string_view kConvertedFile = "mob_jp_stat_db.txt";
inline constexpr std::string_view kErrorFile = "Error.txt";
inline constexpr std::string_view kReportFile = "mobReport.txt";
inline constexpr std::string_view kStatDbName = "mob_stat_db.txt";

// The survey never reports this name.
inline constexpr std::string_view kDeadTree = "Branch_of_Dead_tree";

}  // namespace mobconv::texts
