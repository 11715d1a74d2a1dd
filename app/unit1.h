// Unit1: the main window TForm1, the tool's only window. It holds one group
// per job; a job button's handler reads its fields as they stand, calls the
// job and shows its closing message. Every control keeps its designer name as
// its objectName.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "app/dialogs.h"
#include "app/path_dialogs.h"
#include "app/program_folder.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace mobconv {

class TEllipsesEdit;

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // `executablePath` is asked at every show for the path that AppDir is
    // taken from; tests give one inside a folder of their own.
    explicit TForm1(TDialogs& dialogs,
                    std::function<std::optional<std::string>()> executablePath = ExecutablePath);

    // Controls, as the form description names them; code outside the window
    // reaches them through Form1.
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label2 = nullptr;
    TEllipsesEdit* mob_jp = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    TEllipsesEdit* mob_jp_stat_db = nullptr;
    QPushButton* Button2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    TEllipsesEdit* EllipsesEdit2 = nullptr;
    QPushButton* Button4 = nullptr;
    TEllipsesEdit* EllipsesEdit1 = nullptr;
    QCheckBox* scopeCheckBox = nullptr;

    // The dialogs, whose settings live as long as the window.
    TOpenDialog mob_jpDialog;
    TOpenDialog mob_jp_stat_dbDialog;
    TOpenDialog import_mob_stat_dbDialog;
    TSelectFolderDialog SelectFolderDialog1;

    // Event handlers. Each is called through Dispatch, never straight from Qt.
    void FormShow();
    void mob_jpButtonClick();
    void mob_jp_stat_dbButtonClick();
    void EllipsesEdit1ButtonClick();
    void EllipsesEdit2ButtonClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // Runs one handler through the failure display.
    void Dispatch(void (TForm1::*handler)());

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SetUpWindow();
    void CreateControls();
    void SetUpDialogs();
    void SetTabOrder();
    void ConnectHandlers();
    void ChooseFileFor(TOpenDialog& dialog, TEllipsesEdit& field);
    void ShowMessage(const std::string& cp932);

    TDialogs& dialogs_;
    std::function<std::optional<std::string>()> executablePath_;
};

// The one main window, from start-up to exit.
extern TForm1* Form1;

// The program folder with its trailing separator, as native bytes; empty until
// the main window is first shown. Every job writes its files here.
extern std::string AppDir;

}  // namespace mobconv
