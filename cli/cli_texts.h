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
inline constexpr std::string_view kDirArgument = " --dir {}";
// For a folder whose name starts with "-", which would be taken for an option.
inline constexpr std::string_view kDirArgumentJoined = " --dir={}";
// The help's examples: the sample data's files, as words of the shell, fill
// the slots; the output folder is made first.
inline constexpr std::string_view kExamplesFolder = "examples";
inline constexpr std::string_view kMakeOutFolder = "mkdir out";
inline constexpr std::string_view kNamesExample = "mobconv-cli names {} --dir out";
inline constexpr std::string_view kConvertExample = "mobconv-cli convert {} --dir out";
inline constexpr std::string_view kSurveyExample = "mobconv-cli survey {} {} --full --dir out";

// clang-format off
// --- help ---
inline constexpr Text kDescription{"ゲームサーバーのモンスターのファイル (コードページ 932 のカンマ区切りレコード) を英語版から日本語版に変換します。", "Converts the comma-record monster files of a game server (code page 932) from the English edition to Japanese."};
inline constexpr Text kUsageLabel{"使い方", "Usage"};
inline constexpr Text kOptionsLabel{"オプション", "OPTIONS"};
inline constexpr Text kCommandLabel{"コマンド", "COMMAND"};
inline constexpr Text kRequiredLabel{"(必須)", "(required)"};
inline constexpr Text kArgumentsGroup{"引数", "Arguments"};
inline constexpr Text kOptionsGroup{"オプション", "Options"};
inline constexpr Text kCommandsGroup{"コマンド", "Commands"};
inline constexpr Text kHelpFlag{"このヘルプを表示して終了します", "Print this help and exit"};
inline constexpr Text kVersionFlag{"バージョンを表示して終了します", "Print the version and exit"};
inline constexpr Text kHelpAllFlag{"すべてのコマンドのヘルプを表示します", "Print the help of every command"};
inline constexpr Text kThreadsOption{"使用するスレッドの数 (1 なら一つのスレッドで処理。省略時: 入力が大きな処理では CPU の数、最大 4、Windows では 3)", "Threads to use (1: work on one thread; default: as many as the CPUs for large inputs, at most 4, 3 on Windows)"};
inline constexpr Text kQuietFlag{"集計の行と完了のメッセージを表示しません", "Print neither the summary line nor the closing message"};
inline constexpr Text kDirOption{"入出力ファイルを置くフォルダ (省略時: カレントフォルダ)", "Folder for the input and output files (default: the current folder)"};
inline constexpr Text kNamesCommand{"SOURCE から名前リスト DIR/mob_jp.txt を作成します", "Build the name list DIR/mob_jp.txt from SOURCE"};
inline constexpr Text kSourceArgument{"カンマ区切りレコードのファイル (番号,キー,日本語名,...)", "Comma-record file: id,NAME,Japanese name,..."};
inline constexpr Text kConvertCommand{"DIR/mob_jp.txt の日本語名を STATDB に入れ、DIR/mob_jp_stat_db.txt と DIR/Error.txt に書き出します", "Put the Japanese names of DIR/mob_jp.txt into STATDB; writes DIR/mob_jp_stat_db.txt and DIR/Error.txt"};
inline constexpr Text kEnglishStatDbArgument{"英語版のステータスデータベース", "English stat database"};
inline constexpr Text kSurveyCommand{"DBFOLDER のデータベースファイルから STATDB に定義されていない名前を探し、DIR/mobReport.txt に書き出します", "List the names in the database files of DBFOLDER that STATDB does not define; writes DIR/mobReport.txt"};
inline constexpr Text kDefiningStatDbArgument{"名前を定義しているステータスデータベース", "Stat database that defines the names"};
inline constexpr Text kDatabaseFolderArgument{"8 つのデータベースファイルがあるフォルダ", "Folder of the eight database files"};
inline constexpr Text kFullFlag{"見つかった名前だけでなく、そのレコード全体を書き出します", "Report the whole record of each finding instead of the name alone"};
inline constexpr Text kExampleHead{"例:", "Example:"};
inline constexpr Text kExamplesHead{"例 (サンプルデータを使って):", "Examples, on the sample data:"};
inline constexpr Text kCommandHelp{"コマンドごとの引数と例は mobconv-cli コマンド --help で、\nすべてのコマンドについては mobconv-cli --help-all で表示します。", "For a command's arguments and example, run: mobconv-cli COMMAND --help\nFor those of every command: mobconv-cli --help-all"};
inline constexpr Text kExitStatuses{"終了ステータス:\n  0  処理が完了しました。完了のメッセージを標準出力に、集計の 1 行を標準エラー出力に表示します\n  1  処理が失敗しました。理由を標準エラー出力に表示します。それまでの出力ファイルはそのまま残ります\n  2  使い方が誤っています", "Exit status:\n  0  the job is done: its closing message on stdout, a summary line on stderr\n  1  the job failed: the reason on stderr; earlier outputs are left as they were\n  2  usage error"};

// --- usage errors: each is followed on its line by the hint ---
inline constexpr Text kUsageHint{"使い方: mobconv-cli --help", "run 'mobconv-cli --help' for usage"};
inline constexpr Text kUnknownCommand{"「{}」というコマンドはありません。コマンドは {} です", "unknown command '{}'; the commands are {}"};
inline constexpr Text kNoCommand{"コマンドが指定されていません。コマンドは {} です", "no command given; the commands are {}"};
inline constexpr Text kMissingArgument{"{} が指定されていません", "{} is missing"};
inline constexpr Text kUnexpectedArguments{"ここでは使えない引数です: {}", "not expected here: {}"};
inline constexpr Text kMissingValue{"{} の後に値がありません", "{} needs a value"};
inline constexpr Text kInvalidValue{"{} に値 {} は指定できません", "{} cannot take the value {}"};
inline constexpr Text kThreadCountRange{"{} の値は 1 から 256 までの整数で指定してください: {}", "{} takes a whole number from 1 to 256, not {}"};
inline constexpr Text kEmptyFolderName{"{} のフォルダ名が空です", "{}: the folder name is empty"};
inline constexpr Text kUnreadableArguments{"引数を読み取れません", "the arguments could not be read"};
inline constexpr Text kQuoteRanOn{"引数「{}」に \" が含まれています。cmd では \\\" で引用符が閉じず、後ろの引数までつながってしまいます。末尾の \\ を取るか、\\\\ と二重にしてください", "the argument {} holds a \"; in cmd, \\\" does not end the quotes, so the arguments after it ran into it: drop the trailing \\ or double it (\\\\)"};

// --- after a job ---
inline constexpr Text kNamesSummary{"読み込んだレコード: {}、書き出した名前: {}", "records read: {}, names written: {}"};
inline constexpr Text kConvertSummary{"変換したレコード: {}、変換できなかったレコード: {} (Error.txt を参照)、使われなかった名前: {}", "records converted: {}, not converted: {} (see Error.txt), names left unused: {}"};
inline constexpr Text kSurveySummary{"見つかった名前: {}", "findings: {}"};
// After a failed convert whose name list is missing.
inline constexpr Text kMakeNameListFirst{"ヒント: {} を読み込めません。先に作成してください: mobconv-cli names SOURCE{}", "hint: there is no readable {}; make it first with: mobconv-cli names SOURCE{}"};
// Instead of the job, when --dir names no folder.
inline constexpr Text kMissingDirFolder{"--dir のフォルダ {} がありません。先に作成してください: mkdir {}", "the --dir folder {} does not exist; make it first with: mkdir {}"};
// Told once for each input that was read as UTF-8 and converted; its path
// as given fills the slot.
inline constexpr Text kReadAsUtf8{"{} を UTF-8 として読み、コードページ 932 に変換しました", "read {} as UTF-8, converted to code page 932"};
inline constexpr Text kReadAsUtf16{"{} を UTF-16 として読み、コードページ 932 に変換しました", "read {} as UTF-16, converted to code page 932"};
// Told once for an input that is valid as both UTF-8 and code page 932: its
// path, the reading taken, and the first line that the two read differently
// (its number, then as UTF-8 and as code page 932).
inline constexpr Text kReadAsBoth{"{} は UTF-8 としてもコードページ 932 としても読めるため、{} として読みました。{} 行目は UTF-8 として読むと「{}」、コードページ 932 として読むと「{}」になります", "{} reads as both UTF-8 and code page 932; read it as {}. Line {} as UTF-8: \"{}\", as code page 932: \"{}\""};
inline constexpr Text kUtf8Reading{"UTF-8", "UTF-8"};
inline constexpr Text kCp932Reading{"コードページ 932", "code page 932"};
// While a job takes its program folder's lock; the folder's path goes
// between the two parts; for no lock, the system's text follows.
inline constexpr Text kWaitingBefore{"", "waiting for another job in "};
inline constexpr Text kWaitingAfter{" で別の処理が終わるのを待っています", " to finish"};
inline constexpr Text kNoLockBefore{"", "going on without a lock on "};
inline constexpr Text kNoLockAfter{" をロックせずに処理を続けます: ", ": "};
// Why a job goes on without the lock, where the system's text would not say
// it plainly; the folder's path fills the slot.
inline constexpr Text kNoLockSymbolicLink{"{} をロックせずに処理を続けます: ロックファイル .mobconv.lock がシンボリックリンクになっています (リンク先はたどりません)", "going on without a lock on {}: the lock file's name .mobconv.lock is a symbolic link, which a job never follows"};
inline constexpr Text kNoLockCannotNarrow{"{} をロックせずに処理を続けます: このフォルダに書き込めるユーザーだけが開けるロックファイルを作成できません (ファイルにフォルダと同じグループを設定できません)", "going on without a lock on {}: no lock file can be made there that only those who may write the folder can open (the folder's group cannot be given to it)"};
inline constexpr Text kNoLockCannotReplace{"{} をロックせずに処理を続けます: ロックファイル .mobconv.lock はほかのユーザーのもので、使用中の処理はありませんが、このユーザーでは置き換えられません。ファイルの所有者かフォルダの所有者が削除してください", "going on without a lock on {}: the lock file .mobconv.lock is another user's, which no job holds and this user may not replace; its owner or the folder's owner can remove it"};
inline constexpr Text kNoLockKeptChanging{"{} をロックせずに処理を続けます: ロックファイルがほかのプログラムによって何度も置き換えられました", "going on without a lock on {}: its lock file was replaced again and again by someone else"};
// A write that failed: the file (as the terminal can show it) and the reason.
inline constexpr Text kWriteFailed{"\"{}\" に書き込めません ({})", "cannot write \"{}\": {}"};
// An output overwritten in place whose overwrite failed half way: the file and
// the reason; where its old bytes could not be written back either, the file
// that keeps them.
inline constexpr Text kOverwriteUndone{"\"{}\" の上書きが途中で失敗したため、元の内容に戻しました ({})", "the overwrite of \"{}\" failed part way, and its old contents were written back: {}"};
inline constexpr Text kOverwriteLeft{"\"{}\" の上書きが途中で失敗し、元の内容にも戻せませんでした ({})。元の内容は \"{}\" に残してあります", "the overwrite of \"{}\" failed part way, and its old contents could not be written back: {}; they are kept in \"{}\""};
// While a job waits for another program (a virus scanner, a sync client, a
// spreadsheet) to let go of a file; the file's path fills the slot.
inline constexpr Text kWaitingForFile{"ファイル {} が他のプログラムで使用中です。閉じられるのを待っています", "waiting for another program to let go of the file {}"};
// clang-format on

// clang-format off
// --- a job's failure about a file, in the command line's own words ---
// The file's full path, as the terminal can show it, fills the first slot;
// the reason, in the same language, the second.
inline constexpr Text kCannotOpen{"\"{}\" を開けません ({})", "cannot open \"{}\": {}"};
inline constexpr Text kCannotCreate{"\"{}\" を作成できません ({})", "cannot create \"{}\": {}"};
// A folder where the job wanted to read a file.
inline constexpr Text kFolderForFile{"\"{}\" はフォルダです。ファイルを指定してください", "\"{}\" is a folder; name a file instead"};
// A folder that stands where an output is to be written.
inline constexpr Text kFolderInTheWay{"\"{}\" を作成できません (同じ名前のフォルダがあります)", "cannot create \"{}\": a folder of that name is in the way"};
// A folder on the way to a file that does not exist, or that is a file.
inline constexpr Text kMissingFolder{"フォルダ \"{}\" が見つかりません", "the folder \"{}\" does not exist"};
inline constexpr Text kNotAFolder{"\"{}\" はファイルです。フォルダを指定してください", "\"{}\" is a file, not a folder"};
// Instead of the job, when --dir names a file.
inline constexpr Text kDirIsAFile{"--dir の \"{}\" はファイルです。入出力ファイルを置くフォルダを指定してください", "--dir \"{}\" names a file; name the folder for the input and output files"};
// After an output that could not be made for want of permission: the folder.
inline constexpr Text kUnwritableFolder{"ヒント: フォルダ \"{}\" に書き込めないときは、書き込めるフォルダを --dir で指定してください", "hint: if the folder \"{}\" cannot be written, name one that can with --dir"};
// The reasons, for the failures that every system has; the system's own
// text stands for the others.
inline constexpr Text kReasonFileNotFound{"ファイルが見つかりません", "No such file or directory"};
inline constexpr Text kReasonPathNotFound{"フォルダが見つかりません", "The folder does not exist"};
inline constexpr Text kReasonAccessDenied{"アクセスが拒否されました", "Access is denied"};
inline constexpr Text kReasonInUse{"他のプログラムが使用中です", "The file is in use by another program"};
inline constexpr Text kReasonIsFolder{"フォルダです", "Is a folder"};
inline constexpr Text kReasonNotFolder{"パスの途中にフォルダでないものがあります", "A part of the path is not a folder"};
inline constexpr Text kReasonDiskFull{"ディスクの空き容量が足りません", "No space left on the disk"};
inline constexpr Text kReasonReadOnlyDisk{"読み取り専用のディスクです", "The disk is read-only"};
inline constexpr Text kReasonFileTooLarge{"ファイルが大きすぎます", "File too large"};
inline constexpr Text kReasonOutOfMemory{"メモリが足りません", "Not enough memory"};
inline constexpr Text kReasonNameTooLong{"ファイル名が長すぎます", "File name too long"};
inline constexpr Text kReasonBadName{"ファイル名が正しくありません", "The file name is not valid"};
inline constexpr Text kReasonTooManyOpen{"開いているファイルが多すぎます", "Too many open files"};
inline constexpr Text kReasonDeviceError{"ディスクの読み書きでエラーが発生しました", "The disk failed to read or write"};
inline constexpr Text kReasonNotRegularFile{"通常のファイルではありません", "Not a regular file"};
inline constexpr Text kReasonChangedWhileRead{"読み込み中に変更されました", "Changed while it was read"};
// An input that could not be read as its encoding: the file's full path, as
// the terminal can show it, fills the first slot, the line (from 1) the next.
// A character that code page 932 lacks: itself, then its code (U+29E3D).
inline constexpr Text kUnencodableCharacter{"\"{}\" の {} 行目の文字 「{}」 ({}) はコードページ 932 にありません", "\"{}\", line {}: the character \"{}\" ({}) is not in code page 932"};
// Bytes that are no UTF-8, or no UTF-16 in its byte order: the bytes in hex
// (0xE3 0x81), then for UTF-16 the encoding below.
inline constexpr Text kInvalidUtf8Bytes{"\"{}\" の {} 行目のバイト {} は UTF-8 として読めません", "\"{}\", line {}: cannot read {} as UTF-8"};
inline constexpr Text kInvalidUtf16Bytes{"\"{}\" の {} 行目のバイト {} は {} として読めません", "\"{}\", line {}: cannot read {} as {}"};
inline constexpr Text kUtf16LittleEndian{"UTF-16 (リトルエンディアン)", "UTF-16 (little-endian)"};
inline constexpr Text kUtf16BigEndian{"UTF-16 (ビッグエンディアン)", "UTF-16 (big-endian)"};
// A text without a mark whose encoding changes at the line.
inline constexpr Text kChangesToCp932{"\"{}\" は {} 行目で文字コードが UTF-8 からコードページ 932 に変わっています。ファイル全体を一つの文字コードにそろえてください", "\"{}\" changes from UTF-8 to code page 932 at line {}; make the whole file one encoding"};
inline constexpr Text kChangesToUtf8{"\"{}\" は {} 行目で文字コードがコードページ 932 から UTF-8 に変わっています。ファイル全体を一つの文字コードにそろえてください", "\"{}\" changes from code page 932 to UTF-8 at line {}; make the whole file one encoding"};
// A text without a mark whose NULs fall as UTF-16's do: the path alone.
inline constexpr Text kLooksLikeUtf16{"\"{}\" は UTF-16 のようですが、バイト順マーク (BOM) がありません。UTF-8 かコードページ 932 で保存し直してください (メモ帳では「名前を付けて保存」の「エンコード」で「UTF-8」か「ANSI」を選びます)", "\"{}\" looks like UTF-16 but has no byte-order mark; save it again as UTF-8 or code page 932 (in Notepad: Save As, then Encoding: UTF-8 or ANSI)"};
// The survey's summary: each file with its count, joined.
inline constexpr Text kSurveyFileCount{"{} {} 件", "{} {}"};
inline constexpr Text kSurveyFileSeparator{"、", ", "};
// A code that the system has no text for in the language; its number.
inline constexpr Text kReasonSystemCode{"システムエラー {}", "system error {}"};
inline constexpr Text kReasonUnknown{"原因は不明です", "Unknown cause"};
// A record or a list too short for the index that a job took from it.
inline constexpr Text kListIndexOutOfRange{"リストのインデックスが範囲を超えています ({})", "list index out of range ({})"};
// A failure that is no file's: the system ran out of memory, or no kind is known.
inline constexpr Text kOutOfMemory{"メモリが足りません", "out of memory"};
inline constexpr Text kUnknownFailure{"不明なエラーが発生しました", "an unknown failure occurred"};
// clang-format on

}  // namespace mobconv::cli::texts
