/*
 * Shows a box without blocking, so the caller must keep polling GivenUp, which lets Qt deliver the
 * click that sets the flag, until it calls Hide.
 */
#include "app/qt/waiting_box.h"

#include <QCoreApplication>
#include <QPushButton>

#include "app/form/form_texts.h"

namespace mobconv {

void WaitingBox::Show(QWidget* owner, const QString& title, const QString& text) {
    // A second Show must not start with the last box's answer.
    givenUp_ = false;
    box_ = std::make_unique<QMessageBox>(QMessageBox::Information, title, QString(),
                                         QMessageBox::NoButton, owner);
    // Characters such as < in the text show literally.
    box_->setTextFormat(Qt::PlainText);
    box_->setText(text);
    QPushButton* giveUp =
        box_->addButton(QString::fromUtf8(window_texts::kGiveUpButton), QMessageBox::RejectRole);
    box_->setEscapeButton(giveUp);
    box_->setWindowModality(Qt::ApplicationModal);
    // The button, Escape and the title bar's close all finish the box.
    QObject::connect(box_.get(), &QMessageBox::finished, [this] { givenUp_ = true; });
    box_->show();
}

bool WaitingBox::GivenUp() {
    QCoreApplication::processEvents();
    return givenUp_;
}

void WaitingBox::Hide() { box_.reset(); }

}  // namespace mobconv
