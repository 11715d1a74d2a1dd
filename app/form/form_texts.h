// Every text that the window shows of its own, in both views: captions,
// prompts and the dialogs' settings, as UTF-8. The jobs' messages are not
// here: they come from the core as code page 932 bytes.
#pragma once

namespace mobconv::window_texts {

inline constexpr char kFormCaption[] = "英語版モンスタのデータを日本語化するコンバーター";

inline constexpr char kGroupBox1[] = "日本語化する為のリストの作成";
inline constexpr char kLabel2[] = "■mob_jp.txtが作成されます";
inline constexpr char kButton1[] = "リストの作成";
inline constexpr char kButton3[] = "Button3";

inline constexpr char kGroupBox2[] = "英語版リストを日本語化へ";
inline constexpr char kLabel1[] = "■正常な動作をするにはmob_jp.txtが必要です。";
inline constexpr char kLabel3[] = "■変換が成功するとmob_jp_stat_db.txtが作成されます。";
inline constexpr char kLabel4[] =
    "■Error.txtについては、書かれている項目の個所は変換されていません";
inline constexpr char kButton2[] = "日本語化";

inline constexpr char kGroupBox3[] = "モンスター定義の調査";
inline constexpr char kLabel5[] = "■正常な動作をするにはmob_jp_stat_db.txtが必要です。";
inline constexpr char kLabel7[] = "■報告結果はmobReport.txtに作成されます。";
inline constexpr char kButton4[] = "レポート作成";
inline constexpr char kScopeCheckBox[] = "簡易レポートモード";

// The prompts that the path fields hold until a path is chosen or typed.
inline constexpr char kFilePrompt[] = "・・・を押してファイル名の指定をして下さい(要クリック)";
inline constexpr char kFolderPrompt[] =
    "・・・を押してdatabaseフォルダを指定をして下さい(要クリック)";
inline constexpr char kStatDbPrompt[] =
    "・・・を押してmob_stat_db.txtを指定をして下さい(要クリック)";

// The hidden Button3's names, relative to the current folder; the folder name
// gets the platform's separator appended where it is used.
inline constexpr char kButton3SourceName[] = "vup-0195.txt";
inline constexpr char kButton3StatDbName[] = "mob_stat_db.txt";
inline constexpr char kButton3CheckName[] = "mob_jp_stat_db.txt";
inline constexpr char kButton3FolderName[] = "database";

// The path field's button.
inline constexpr char kEllipsis[] = "…";
// Where a box's text too long to show was cut.
inline constexpr char kCutMark[] = "…";

// The open-file dialogs: pairs of shown text and pattern, as "text|pattern|...".
inline constexpr char kOpenFilter[] = "*.*|*.*|*.txt|*.txt";
inline constexpr int kOpenFilterIndex = 2;
inline constexpr char kImportStatDbFileName[] = "mob_stat_db.txt";
// The folder dialog's instruction.
inline constexpr char kFolderInstruction[] = "database";

// The information box's one button.
inline constexpr char kOkButton[] = "OK";

// The font of the window and the families that stand in for it where it is missing.
inline constexpr char kFontFamily[] = "ＭＳ Ｐゴシック";
inline constexpr char kFontSubstitute1[] = "IPAPGothic";
inline constexpr char kFontSubstitute2[] = "Noto Sans CJK JP";
inline constexpr int kFontPixelSize = 12;

// The folder dialog's folder to select that the shell can't find: the folder
// and the system's reason.
inline constexpr char kUnusableFolder[] = "フォルダ \"%s\". %s は選択できません";
// The show event's failure when the system does not tell where the program
// lies; the jobs then refuse to run with the same text.
inline constexpr char kNoProgramFolder[] = "プログラムのフォルダを取得できません";
// The show event's failure when the user's own program folder, which an
// installed window writes into, can't be made: the folder and the system's
// reason, which the "." rule leaves without a stop after its parenthesis.
inline constexpr char kNoUserFolder[] = "フォルダ \"%s\" を作成できません (%s)";
// On stderr, when the Qt window finds no display to open on: Japanese first,
// then the same in English for a server's log.
inline constexpr char kNoDisplay[] =
    "mobconv: ウィンドウを表示できるディスプレイがありません "
    "(DISPLAY も WAYLAND_DISPLAY も設定されていません)。"
    "デスクトップで起動するか、mobconv-cli を使ってください。\n"
    "mobconv: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "start it on a desktop, or use mobconv-cli.\n";

// `mobconv --help`: what the window is, where it writes, and the command
// line beside it, in the user's language.
inline constexpr char kUsageJapanese[] =
    "使い方: mobconv [--help | --version]\n"
    "ゲームサーバーの英語版モンスターデータベースを日本語化するウィンドウを開きます。\n"
    "作成したファイルはプログラムのフォルダに保存されます (インストールした場合は\n"
    "$XDG_DATA_HOME/mobconv、通常は ~/.local/share/mobconv)。\n"
    "ウィンドウを使わずに処理するには mobconv-cli を使ってください (man mobconv-cli)。\n"
    "\n"
    "  -h, --help   この使い方を表示して終了します\n"
    "  --version    バージョンを表示して終了します\n";
inline constexpr char kUsageEnglish[] =
    "Usage: mobconv [--help | --version]\n"
    "Opens the window that localises a game server's monster database to Japanese.\n"
    "The files it makes go into its program folder (for an installed one\n"
    "$XDG_DATA_HOME/mobconv, usually ~/.local/share/mobconv).\n"
    "For use without a window, run mobconv-cli (man mobconv-cli).\n"
    "\n"
    "  -h, --help   Print this usage and exit\n"
    "  --version    Print the version and exit\n";

// The box of a job that waits for another job in its program folder (the
// folder's full path for "%s"), its button, and the failure when the user
// gives up, which has changed no file.
inline constexpr char kWaitingForJob[] =
    "フォルダ \"%s\" では別の処理が実行中です。終わるのを待っています。";
inline constexpr char kGiveUpButton[] = "待たずに中止";
inline constexpr char kGaveUpWaiting[] =
    "別の処理が終わるのを待たずに中止しました。ファイルは変更されていません";

}  // namespace mobconv::window_texts
