#include "app/qt/form_widget.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include "app/form/title.h"
#include "app/qt/ellipses_edit.h"
#include "app/qt/native_text.h"

namespace mobconv {

namespace {

using form::ControlKind;

QString Utf8Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QRect Geometry(const form::Place& place) {
    return QRect(place.left, place.top, place.width, place.height);
}

}  // namespace

FormWidget::FormWidget(TDialogs& dialogs, std::function<std::string()> executablePath,
                       std::function<platform::FolderSite(const std::string&)> siteOf)
    : QWidget(nullptr),
      dialogs_(dialogs),
      form_(*this, std::move(executablePath), std::move(siteOf)) {
    SetUpWindow();
    CreateControls();
    SetTabOrder();
    // The first control in tab order has the focus when the window becomes active.
    Control(form::TabOrder().front())->setFocus(Qt::OtherFocusReason);
}

void FormWidget::SetUpWindow() {
    const form::WindowDescription& design = form::kWindow;
    setObjectName(Utf8Text(design.name));
    setWindowTitle(Utf8Text(design.caption));
    // The application's title labels the window's entry in the taskbar, the
    // caption its title bar: on X11 the icon name is what a taskbar labels a
    // window's button with, apart from its caption.
    setWindowIconText(QString::fromStdString(form::ApplicationTitle()));
    // A dialog frame: fixed size, system menu and close box only. The window
    // manager hears it as the Motif hints' move and close functions (no
    // minimise or maximise) and a fixed size; a normal window's type keeps
    // its taskbar entry, which a dialog's, transient for Qt's hidden leader
    // window, would lose.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(design.clientWidth, design.clientHeight);
    move(design.left, design.top);

    QFont font;
    font.setFamilies({Utf8Text(design.fontFamily), Utf8Text(design.fontSubstitutes[0]),
                      Utf8Text(design.fontSubstitutes[1])});
    font.setPixelSize(design.fontPixelSize);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
}

void FormWidget::CreateControls() {
    // The group boxes alone take a style that draws an etched frame with the
    // caption set into its top line, as designed; some desktop styles (and
    // Qt's own default where no desktop chooses one) draw the caption above a
    // faint frame instead. Their contents keep the desktop's style.
    frameStyle_ = QStyleFactory::create(QStringLiteral("Windows"));
    if (frameStyle_ != nullptr) frameStyle_->setParent(this);
    // The description lists every parent before its children.
    for (std::size_t i = 0; i < form::kControls.size(); ++i) {
        const form::ControlDescription& control = form::kControls[i];
        QWidget* parent =
            control.parent == form::Control::Form ? this : controls_[form::IndexOf(control.parent)];
        QWidget* widget = CreateControl(control, parent);
        widget->setObjectName(Utf8Text(control.name));
        if (!control.visible) widget->hide();
        controls_[i] = widget;
    }
}

QWidget* FormWidget::CreateControl(const form::ControlDescription& control, QWidget* parent) {
    const form::Handler handler = control.handler;
    const auto run = [this, handler] { form_.Run(handler); };
    switch (control.kind) {
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(Utf8Text(control.text), parent);
            box->setGeometry(Geometry(control.place));
            if (frameStyle_ != nullptr) box->setStyle(frameStyle_);
            return box;
        }
        case ControlKind::Label: {
            // As wide and as high as its text in the window's font (the
            // designed sizes are those of the design font), so a stand-in
            // font that runs wider never clips it.
            auto* label = new QLabel(Utf8Text(control.text), parent);
            label->move(control.place.left, control.place.top);
            label->adjustSize();
            return label;
        }
        case ControlKind::PathField:
        case ControlKind::FolderField: {
            const PathKind kind =
                control.kind == ControlKind::FolderField ? PathKind::Folder : PathKind::File;
            auto* field = new TEllipsesEdit(kind, parent);
            field->setGeometry(Geometry(control.place));
            field->setText(Utf8Text(control.text));
            // A prompt longer than the field shows its start, not its end.
            field->setCursorPosition(0);
            connect(field, &TEllipsesEdit::buttonClicked, this, run);
            return field;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(Utf8Text(control.text), parent);
            button->setGeometry(Geometry(control.place));
            // Enter presses a focused button, as on the desktop the tool was
            // made for; outside a dialog this makes no button the window's default.
            button->setAutoDefault(true);
            connect(button, &QPushButton::clicked, this, run);
            return button;
        }
        case ControlKind::SpeedButton: {
            auto* button = new QToolButton(parent);
            button->setGeometry(Geometry(control.place));
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRaise(true);
            connect(button, &QToolButton::clicked, this, run);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(Utf8Text(control.text), parent);
            box->setGeometry(Geometry(control.place));
            box->setChecked(control.checked);
            return box;
        }
    }
    return new QWidget(parent);
}

void FormWidget::SetTabOrder() {
    const std::vector<form::Control> order = form::TabOrder();
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(Control(order[i]), Control(order[i + 1]));
}

QWidget* FormWidget::Control(form::Control control) const {
    const std::size_t index = form::IndexOf(control);
    return index < controls_.size() ? controls_[index] : nullptr;
}

void FormWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    form_.Run(form::kWindow.onShow);
}

std::string FormWidget::Text(form::Control field) {
    return NativePath(static_cast<TEllipsesEdit*>(Control(field))->text());
}

void FormWidget::SetText(form::Control field, const std::string& text) {
    static_cast<TEllipsesEdit*>(Control(field))->setText(FromNativePath(text));
}

bool FormWidget::Checked(form::Control checkBox) {
    return static_cast<QCheckBox*>(Control(checkBox))->isChecked();
}

std::optional<std::string> FormWidget::ChooseFile(const form::FileChoice& choice) {
    const auto chosen = dialogs_.ChooseFile(
        this, FileChoice{DialogFolder(choice.initialDir), FromNativePath(choice.fileName),
                         NameFilters(choice.filters), choice.filterIndex - 1});
    if (!chosen) return std::nullopt;
    return NativePath(*chosen);
}

std::optional<std::string> FormWidget::ChooseFolder(const form::FolderChoice& choice) {
    RequireFolderToSelect(choice.selectedFolder);
    const auto chosen = dialogs_.ChooseFolder(
        this, FolderChoice{DialogFolder(choice.selectedFolder), Utf8Text(choice.instruction)});
    if (!chosen) return std::nullopt;
    return NativePath(*chosen);
}

void FormWidget::ShowInformation(const std::string& title, const std::string& text) {
    dialogs_.ShowInformation(Utf8Text(title), Utf8Text(text));
}

void FormWidget::ShowFailure(const std::string& title, const std::string& text) {
    dialogs_.ShowFailure(Utf8Text(title), Utf8Text(text));
}

void FormWidget::ShowWaiting(const std::string& title, const std::string& text) {
    waiting_.Show(this, Utf8Text(title), Utf8Text(text));
}

bool FormWidget::WaitingGivenUp() { return waiting_.GivenUp(); }

void FormWidget::HideWaiting() { waiting_.Hide(); }

}  // namespace mobconv
