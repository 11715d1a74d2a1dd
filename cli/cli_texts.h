// The texts that mobconv-cli writes of its own, each once in both languages:
// an entry is its name, the Japanese text, the English text. The jobs'
// messages come from the core. UTF-8, since they are written as they are.
// "{}" stands for a value that is filled in.
#pragma once

#include <string_view>

namespace mobconv::cli::texts {

struct Text {
    std::string_view japanese;
    std::string_view english;
};

// Shown in every language alike: names, commands and layout.
inline constexpr std::string_view kProgramName = "mobconv-cli";
// Starts every line on stderr, so that a line in a script's log names its program.
inline constexpr std::string_view kLinePrefix = "mobconv-cli: ";
inline constexpr std::string_view kCommandSeparator = ", ";
inline constexpr std::string_view kSurveyFileCount = "{} {}";
inline constexpr std::string_view kDirArgument = " --dir {}";
// For a folder whose name starts with "-", which would be taken for an option.
inline constexpr std::string_view kDirArgumentJoined = " --dir={}";
inline constexpr std::string_view kNamesExample =
    "mobconv-cli names examples/mob_names.txt --dir out";
inline constexpr std::string_view kConvertExample =
    "mobconv-cli convert examples/mob_stat_db.txt --dir out";
inline constexpr std::string_view kSurveyExample =
    "mobconv-cli survey examples/mob_stat_db.txt examples/database --full --dir out";

// clang-format off
// --- help ---
inline constexpr Text kDescription{"ゲームサーバーのモンスターのファイル (コードページ 932 のカンマ区切りレコード) を英語版から日本語版へ移します。", "Converts the comma-record monster files of a game server (code page 932) from the English edition to Japanese."};
inline constexpr Text kUsageLabel{"使い方", "Usage"};
inline constexpr Text kOptionsLabel{"オプション", "OPTIONS"};
inline constexpr Text kCommandLabel{"コマンド", "COMMAND"};
inline constexpr Text kRequiredLabel{"(必須)", "(required)"};
inline constexpr Text kArgumentsGroup{"引数", "Arguments"};
inline constexpr Text kOptionsGroup{"オプション", "Options"};
inline constexpr Text kCommandsGroup{"コマンド", "Commands"};
inline constexpr Text kHelpFlag{"このヘルプを表示して終わります", "Print this help and exit"};
inline constexpr Text kVersionFlag{"バージョンを表示して終わります", "Print the version and exit"};
inline constexpr Text kHelpAllFlag{"すべてのコマンドのヘルプを表示します", "Print the help of every command"};
inline constexpr Text kThreadsOption{"使うスレッドの数 (1 は一つのスレッドで処理。省略時: 大きなファイルでは CPU の数、最大 4)", "Threads to use (1: work on one thread; default: as many as the CPUs for large files, at most 4)"};
inline constexpr Text kQuietFlag{"集計の行も完了のメッセージも表示しません", "Print neither the summary line nor the closing message"};
inline constexpr Text kDirOption{"読み書きするプログラムフォルダ (省略時: カレントフォルダ)", "Program folder to read and write in (default: the current folder)"};
inline constexpr Text kNamesCommand{"SOURCE から名前リスト DIR/mob_jp.txt を作ります", "Build the name list DIR/mob_jp.txt from SOURCE"};
inline constexpr Text kSourceArgument{"カンマ区切りレコードのファイル: 番号,NAME,日本語名,...", "Comma-record file: id,NAME,Japanese name,..."};
inline constexpr Text kConvertCommand{"DIR/mob_jp.txt の日本語名を STATDB に入れ、DIR/mob_jp_stat_db.txt と DIR/Error.txt を書きます", "Put the Japanese names of DIR/mob_jp.txt into STATDB; writes DIR/mob_jp_stat_db.txt and DIR/Error.txt"};
inline constexpr Text kEnglishStatDbArgument{"英語版のステータスデータベース", "English stat database"};
inline constexpr Text kSurveyCommand{"DBFOLDER のデータベースファイルにあって STATDB にない名前を DIR/mobReport.txt に書き出します", "List the names in the database files of DBFOLDER that STATDB does not define; writes DIR/mobReport.txt"};
inline constexpr Text kDefiningStatDbArgument{"名前を定義するステータスデータベース", "Stat database that defines the names"};
inline constexpr Text kDatabaseFolderArgument{"8 つのデータベースファイルのフォルダ", "Folder of the eight database files"};
inline constexpr Text kFullFlag{"見つかった名前だけでなく、そのレコード全体を書き出します", "Report the whole record of each finding instead of the name alone"};
inline constexpr Text kExampleHead{"例:", "Example:"};
inline constexpr Text kExamplesHead{"例 (サンプルデータで):", "Examples, on the sample data:"};
inline constexpr Text kCommandHelp{"コマンドの引数と例は 'mobconv-cli コマンド --help' で、\nすべてのコマンドのものは 'mobconv-cli --help-all' で表示します。", "Run 'mobconv-cli COMMAND --help' for a command's arguments and example,\n'mobconv-cli --help-all' for every command's."};
inline constexpr Text kExitStatuses{"終了ステータス:\n  0  処理が完了した: 完了のメッセージを標準出力に、集計の 1 行を標準エラー出力に\n  1  処理が失敗した: 理由を標準エラー出力に。それまでの出力ファイルはそのまま残る\n  2  使い方の誤り", "Exit status:\n  0  the job is done: its closing message on stdout, a summary line on stderr\n  1  the job failed: the reason on stderr; earlier outputs are left as they were\n  2  usage error"};

// --- usage errors: each is followed on its line by the hint ---
inline constexpr Text kUsageHint{"使い方: mobconv-cli --help", "run 'mobconv-cli --help' for usage"};
inline constexpr Text kUnknownCommand{"'{}' というコマンドはありません。コマンドは {} です", "unknown command '{}'; the commands are {}"};
inline constexpr Text kNoCommand{"コマンドがありません。コマンドは {} です", "no command given; the commands are {}"};
inline constexpr Text kMissingArgument{"{} がありません", "{} is missing"};
inline constexpr Text kUnexpectedArguments{"ここでは使えない引数です: {}", "not expected here: {}"};
inline constexpr Text kMissingValue{"{} の後に値がありません", "{} needs a value"};
inline constexpr Text kInvalidValue{"{} の値 {} は使えません", "{} cannot take the value {}"};
inline constexpr Text kThreadCountRange{"{} の値は 1 から 256 までの整数です: {}", "{} takes a whole number from 1 to 256, not {}"};
inline constexpr Text kEmptyFolderName{"{} のフォルダ名が空です", "{}: the folder name is empty"};
inline constexpr Text kUnreadableArguments{"引数を読み取れません", "the arguments could not be read"};
inline constexpr Text kQuoteRanOn{"引数 {} に \" が入っています。cmd では \\\" が引用符で終わらず、後ろの引数まで続いてしまいます。末尾の \\ を取るか、\\\\ と二重にしてください", "the argument {} holds a \"; in cmd, \\\" does not end the quotes, so the arguments after it ran into it: drop the trailing \\ or double it (\\\\)"};

// --- after a job ---
inline constexpr Text kNamesSummary{"読んだレコード: {}、書いた名前: {}", "records read: {}, names written: {}"};
inline constexpr Text kConvertSummary{"変換したレコード: {}、変換できなかったレコード: {} (Error.txt を参照)、使われなかった名前: {}", "records converted: {}, not converted: {} (see Error.txt), names left unused: {}"};
inline constexpr Text kSurveySummary{"見つかった名前: {}", "findings: {}"};
// After a failed convert whose name list is missing.
inline constexpr Text kMakeNameListFirst{"ヒント: {} を読めません。先に作ってください: mobconv-cli names SOURCE{}", "hint: there is no readable {}; make it first with: mobconv-cli names SOURCE{}"};
// Instead of the job, when --dir names no folder.
inline constexpr Text kMissingDirFolder{"--dir のフォルダ {} がありません。先に作ってください: mkdir {}", "the --dir folder {} does not exist; make it first with: mkdir {}"};
// Told once for each input that was read as UTF-8 and converted; its path
// as given fills the slot.
inline constexpr Text kReadAsUtf8{"{} を UTF-8 として読み、コードページ 932 に変換しました", "read {} as UTF-8, converted to code page 932"};
inline constexpr Text kReadAsUtf16{"{} を UTF-16 として読み、コードページ 932 に変換しました", "read {} as UTF-16, converted to code page 932"};
// Told once for an input that is valid as both UTF-8 and code page 932: its
// path, the reading taken, and the first line that the two read differently
// (its number, then as UTF-8 and as code page 932).
inline constexpr Text kReadAsBoth{"{} は UTF-8 としてもコードページ 932 としても読めるため、{} として読みました。{} 行目は UTF-8 なら「{}」、コードページ 932 なら「{}」です", "{} reads as both UTF-8 and code page 932; read it as {}. Line {} as UTF-8: \"{}\", as code page 932: \"{}\""};
inline constexpr Text kUtf8Reading{"UTF-8", "UTF-8"};
inline constexpr Text kCp932Reading{"コードページ 932", "code page 932"};
// While a job takes its program folder's lock; the folder's path goes
// between the two parts; for no lock, the system's text follows.
inline constexpr Text kWaitingBefore{"", "waiting for another job in "};
inline constexpr Text kWaitingAfter{" で別の処理が終わるのを待っています", " to finish"};
inline constexpr Text kNoLockBefore{"", "going on without a lock on "};
inline constexpr Text kNoLockAfter{" をロックせずに続けます: ", ": "};
// Why a job goes on without the lock, where the system's text would not say
// it plainly; the folder's path fills the slot.
inline constexpr Text kNoLockSymbolicLink{"{} をロックせずに続けます: ロックファイルの名前 .mobconv.lock がシンボリックリンクです。処理はリンクをたどりません", "going on without a lock on {}: the lock file's name .mobconv.lock is a symbolic link, which a job never follows"};
inline constexpr Text kNoLockCannotNarrow{"{} をロックせずに続けます: このフォルダに書き込めるユーザーだけが使えるロックファイルを作れません (フォルダのグループをファイルに付けられません)", "going on without a lock on {}: no lock file can be made there that only those who may write the folder can open (the folder's group cannot be given to it)"};
inline constexpr Text kNoLockCannotReplace{"{} をロックせずに続けます: ロックファイル .mobconv.lock は他のユーザーのもので、どの処理も使っていませんが、このユーザーには置き換えられません。そのファイルの持ち主かフォルダの持ち主が削除してください", "going on without a lock on {}: the lock file .mobconv.lock is another user's, which no job holds and this user may not replace; its owner or the folder's owner can remove it"};
inline constexpr Text kNoLockKeptChanging{"{} をロックせずに続けます: ロックファイルが何度も置き換えられました", "going on without a lock on {}: its lock file was replaced again and again by someone else"};
// After a write failure, whose message names neither the file nor the cause:
// the file (as the terminal can show it) and the system's reason.
inline constexpr Text kWriteFailed{"{} に書き込めませんでした: {}", "could not write {}: {}"};
// While a job waits for another program (a virus scanner, a sync client, a
// spreadsheet) to let go of a file; the file's path fills the slot.
inline constexpr Text kWaitingForFile{"他のプログラムがファイル {} を放すのを待っています", "waiting for another program to let go of the file {}"};
// clang-format on

}  // namespace mobconv::cli::texts
