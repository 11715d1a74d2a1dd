// The Qt window's box of a job that waits for another one in its program
// folder: the text and one button to give up, modal to the application, so
// that while the job waits the window answers but takes no other click.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

namespace mobconv {

class WaitingBox {
  public:
    // Shows the box over `owner`.
    void Show(QWidget* owner, const QString& title, const QString& text);
    // Handles the events that are waiting; true once the user has pressed
    // the button or closed the box.
    bool GivenUp();
    void Hide();

    // The box while it is shown, else nullptr (for tests).
    QMessageBox* Box() const { return box_.get(); }

  private:
    std::unique_ptr<QMessageBox> box_;
    bool givenUp_ = false;
};

}  // namespace mobconv
