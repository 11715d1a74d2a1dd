/*
 * Builds the main window in code and ties its events to the jobs. The constructor sets up the
 * window, makes the controls, fills in the dialogs and then links tab order and signals, which
 * need the controls to exist. A signal goes through Dispatch to a handler; a job's handler reads
 * its field as a native path, calls the job with the program folder and, but for
 * SpeedButton1Click, shows the message that comes back. Show events put that folder into the
 * global AppDir, from which the dialogs start too.
 */
#include "app/unit1.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include "app/app_title.h"
#include "app/ellipses_edit.h"
#include "app/failure_display.h"
#include "app/native_text.h"
#include "app/program_folder.h"
#include "app/form/form_texts.h"
#include "jobs/name_list_builder.h"
#include "jobs/stat_converter.h"
#include "jobs/survey.h"

namespace mobconv {

TForm1* Form1 = nullptr;
std::string AppDir;

namespace {

namespace texts = window_texts;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Coordinates count from the parent's corner: mob_jp at 16, 24 in GroupBox1 at 8, 8 lies at 24, 32
// in the window. Handing the control back with its own type lets a call stand inside an
// assignment.
template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// Labels are as wide and as high as their text in the window's font (the
// designed sizes are those of the design font), so a stand-in font that runs
// wider never clips them.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* label = new QLabel(Text(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Enter presses a focused button, as on the desktop the tool was made for;
// outside a dialog this makes no button the window's default.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int left, int top,
                        int width, int height) {
    auto* button = Place(new QPushButton(Text(text), parent), name, left, top, width, height);
    button->setAutoDefault(true);
    return button;
}

// The prompt is the field's real text, not a placeholder, so a job started before the user changes
// it is given the prompt as its path.
TEllipsesEdit* MakePathField(QWidget* parent, PathKind kind, const char* name, const char* prompt,
                             int left, int top, int width, int height) {
    auto* field = Place(new TEllipsesEdit(kind, parent), name, left, top, width, height);
    field->setText(Text(prompt));
    // A prompt longer than the field shows its start, not its end.
    field->setCursorPosition(0);
    return field;
}

QGroupBox* MakeGroupBox(QWidget* parent, QStyle* frameStyle, const char* name, const char* caption,
                        int left, int top, int width, int height) {
    auto* box = Place(new QGroupBox(Text(caption), parent), name, left, top, width, height);
    if (frameStyle != nullptr) box->setStyle(frameStyle);
    return box;
}

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, int left, int top, int width,
                             int height) {
    auto* button = Place(new QToolButton(parent), name, left, top, width, height);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    // Hidden from the start: Button4Click calls both speed buttons' handlers itself.
    button->hide();
    return button;
}

}  // namespace

// The window keeps only a reference to dialogs, so that object must outlive it.
TForm1::TForm1(TDialogs& dialogs, std::function<std::optional<std::string>()> executablePath)
    : QWidget(nullptr), dialogs_(dialogs), executablePath_(std::move(executablePath)) {
    // The font has to be set before CreateControls, since each label is sized there to its text in
    // the font it inherits.
    SetUpWindow();
    CreateControls();
    SetUpDialogs();
    SetTabOrder();
    ConnectHandlers();
    // The first control in tab order has the focus when the window becomes active.
    mob_jp->setFocus(Qt::OtherFocusReason);
}

void TForm1::SetUpWindow() {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(Text(texts::kFormCaption));
    // A dialog frame: fixed size, system menu and close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The groups just fit: they reach 8 + 473 = 481 across, and the last one 208 + 137 = 345 down.
    setFixedSize(486, 346);
    move(192, 111);

    QFont font;
    font.setFamilies(
        {Text(texts::kFontFamily), Text(texts::kFontSubstitute1), Text(texts::kFontSubstitute2)});
    // In pixels, as the coordinates are, so that the text keeps its proportion to the controls
    // around it.
    font.setPixelSize(texts::kFontPixelSize);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
}

void TForm1::CreateControls() {
    // The group boxes alone take a style that draws an etched frame with the
    // caption set into its top line, as designed; some desktop styles (and
    // Qt's own default where no desktop chooses one) draw the caption above a
    // faint frame instead. Their contents keep the desktop's style.
    QStyle* const frameStyle = QStyleFactory::create(QStringLiteral("Windows"));
    // setStyle takes no ownership, so the window becomes the style's parent and frees it.
    if (frameStyle != nullptr) frameStyle->setParent(this);
    GroupBox1 = MakeGroupBox(this, frameStyle, "GroupBox1", texts::kGroupBox1, 8, 8, 473, 73);
    Label2 = MakeLabel(GroupBox1, "Label2", texts::kLabel2, 16, 48);
    mob_jp =
        MakePathField(GroupBox1, PathKind::File, "mob_jp", texts::kFilePrompt, 16, 24, 321, 20);
    Button1 = MakeButton(GroupBox1, "Button1", texts::kButton1, 352, 24, 105, 20);

    Button3 = MakeButton(this, "Button3", texts::kButton3, 384, 80, 75, 25);
    Button3->hide();

    GroupBox2 = MakeGroupBox(this, frameStyle, "GroupBox2", texts::kGroupBox2, 8, 96, 473, 105);
    Label1 = MakeLabel(GroupBox2, "Label1", texts::kLabel1, 16, 48);
    Label3 = MakeLabel(GroupBox2, "Label3", texts::kLabel3, 16, 64);
    Label4 = MakeLabel(GroupBox2, "Label4", texts::kLabel4, 16, 80);
    mob_jp_stat_db = MakePathField(GroupBox2, PathKind::File, "mob_jp_stat_db", texts::kFilePrompt,
                                   16, 24, 321, 20);
    Button2 = MakeButton(GroupBox2, "Button2", texts::kButton2, 352, 24, 105, 20);

    GroupBox3 = MakeGroupBox(this, frameStyle, "GroupBox3", texts::kGroupBox3, 8, 208, 473, 137);
    Label5 = MakeLabel(GroupBox3, "Label5", texts::kLabel5, 16, 72);
    Label7 = MakeLabel(GroupBox3, "Label7", texts::kLabel7, 16, 88);
    SpeedButton1 = MakeSpeedButton(GroupBox3, "SpeedButton1", 400, 72, 23, 22);
    SpeedButton2 = MakeSpeedButton(GroupBox3, "SpeedButton2", 432, 72, 23, 22);
    EllipsesEdit2 = MakePathField(GroupBox3, PathKind::Folder, "EllipsesEdit2",
                                  texts::kFolderPrompt, 16, 48, 321, 20);
    Button4 = MakeButton(GroupBox3, "Button4", texts::kButton4, 352, 24, 105, 41);
    EllipsesEdit1 = MakePathField(GroupBox3, PathKind::File, "EllipsesEdit1", texts::kStatDbPrompt,
                                  16, 24, 321, 20);
    scopeCheckBox = Place(new QCheckBox(Text(texts::kScopeCheckBox), GroupBox3), "scopeCheckBox",
                          16, 104, 233, 17);
    // Checked means ReportMode::Short in SpeedButton2Click, so the short report is the default.
    scopeCheckBox->setChecked(true);
}

void TForm1::SetUpDialogs() {
    // The three share filter and filter index; these settings last, while ChooseFileFor sets the
    // starting folder anew at each use.
    for (TOpenDialog* dialog : {&mob_jpDialog, &mob_jp_stat_dbDialog, &import_mob_stat_dbDialog}) {
        dialog->Filter = Text(texts::kOpenFilter);
        dialog->FilterIndex = texts::kOpenFilterIndex;
    }
    import_mob_stat_dbDialog.FileName = Text(texts::kImportStatDbFileName);
    SelectFolderDialog1.Title = Text(texts::kFolderInstruction);
}

void TForm1::SetTabOrder() {
    // In the survey's group the folder field comes first although it lies
    // below the stat database field. The hidden Button3 is skipped.
    QWidget* const order[] = {mob_jp,        Button1, Button3,       mob_jp_stat_db, Button2,
                              EllipsesEdit2, Button4, EllipsesEdit1, scopeCheckBox};
    // Each call puts the second control right after the first, so the pairs must run from front to
    // back; i + 1 stops the nine controls at eight pairs.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void TForm1::ConnectHandlers() {
    // The inner lambda takes no arguments, so those a signal carries, such as the checked flag of
    // clicked, are dropped. With this as context the connection ends when the window goes.
    const auto bind = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { Dispatch(handler); });
    };
    bind(mob_jp, &TEllipsesEdit::buttonClicked, &TForm1::mob_jpButtonClick);
    bind(mob_jp_stat_db, &TEllipsesEdit::buttonClicked, &TForm1::mob_jp_stat_dbButtonClick);
    bind(EllipsesEdit1, &TEllipsesEdit::buttonClicked, &TForm1::EllipsesEdit1ButtonClick);
    bind(EllipsesEdit2, &TEllipsesEdit::buttonClicked, &TForm1::EllipsesEdit2ButtonClick);
    bind(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    bind(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    bind(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    bind(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    bind(SpeedButton1, &QToolButton::clicked, &TForm1::SpeedButton1Click);
    bind(SpeedButton2, &QToolButton::clicked, &TForm1::SpeedButton2Click);
}

void TForm1::Dispatch(void (TForm1::*handler)()) {
    RunHandler(dialogs_, [this, handler] { (this->*handler)(); });
}

// The base class goes first; FormShow is then dispatched like the other handlers, at every show
// event and not just the first.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Dispatch(&TForm1::FormShow);
}

// If asking for the path or taking its folder throws, the assignment doesn't take place and AppDir
// keeps its former value.
void TForm1::FormShow() { AppDir = AppDirOf(executablePath_()); }

// The starting folder is set back to the program folder at every use, whatever was chosen before.
// On cancel the field keeps its text.
void TForm1::ChooseFileFor(TOpenDialog& dialog, TEllipsesEdit& field) {
    dialog.InitialDir = DialogFolder(AppDir);
    if (dialog.Execute(dialogs_, this)) field.setText(dialog.FileName);
}

void TForm1::mob_jpButtonClick() { ChooseFileFor(mob_jpDialog, *mob_jp); }

void TForm1::mob_jp_stat_dbButtonClick() { ChooseFileFor(mob_jp_stat_dbDialog, *mob_jp_stat_db); }

void TForm1::EllipsesEdit1ButtonClick() { ChooseFileFor(import_mob_stat_dbDialog, *EllipsesEdit1); }

void TForm1::EllipsesEdit2ButtonClick() {
    // Directory goes in as the folder to select and comes out as the chosen one, so it is set
    // again before each use.
    SelectFolderDialog1.Directory = DialogFolder(AppDir);
    if (SelectFolderDialog1.Execute(dialogs_, this))
        EllipsesEdit2->setText(FolderFieldText(SelectFolderDialog1.Directory));
}

void TForm1::Button3Click() {
    mob_jp->setText(Text(texts::kButton3SourceName));
    mob_jp_stat_db->setText(Text(texts::kButton3StatDbName));
    EllipsesEdit1->setText(Text(texts::kButton3CheckName));
    EllipsesEdit2->setText(FolderFieldText(Text(texts::kButton3FolderName)));
}

// The job runs to its end before the box appears; if it throws, ShowMessage is skipped and the
// exception goes on to Dispatch.
void TForm1::Button1Click() {
    ShowMessage(MakeNameList(NativePath(mob_jp->text()), KnownAppDir(AppDir)));
}

// Shows nothing of its own, so after Button4Click the user sees just the survey's message.
void TForm1::SpeedButton1Click() {
    MakeCheckList(NativePath(EllipsesEdit1->text()), KnownAppDir(AppDir));
}

void TForm1::Button2Click() {
    ShowMessage(ConvertStatDb(NativePath(mob_jp_stat_db->text()), KnownAppDir(AppDir)));
}

void TForm1::SpeedButton2Click() {
    const ReportMode mode = scopeCheckBox->isChecked() ? ReportMode::Short : ReportMode::Full;
    ShowMessage(SurveyDatabase(NativePath(EllipsesEdit2->text()), KnownAppDir(AppDir), mode));
}

// A failure of the first step ends the whole job: the survey does not run.
void TForm1::Button4Click() {
    // Both are called directly inside one dispatched handler, so an exception from the first
    // leaves this method before the second is reached.
    SpeedButton1Click();
    SpeedButton2Click();
}

void TForm1::ShowMessage(const std::string& cp932) {
    dialogs_.ShowInformation(ApplicationTitle(), DisplayText(cp932));
}

}  // namespace mobconv
