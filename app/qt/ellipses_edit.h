// TEllipsesEdit: the path field. A single-line field with a "…" button inside
// its right end that asks for a file or folder dialog; the button shows only
// while the field has the input focus, which the prompts' "(要クリック)" means.
#pragma once

#include <QLineEdit>
#include <optional>

class QMimeData;
class QToolButton;

namespace mobconv {

// What a path field holds, and so what may be dropped onto it.
enum class PathKind { File, Folder };

// The field text for a drop, as the field's dialog would give it: one local
// file (for a file field) or one folder with its separator appended (for the
// folder field); nothing for anything else.
std::optional<QString> DroppedPathText(const QMimeData& data, PathKind kind);

class TEllipsesEdit : public QLineEdit {
    Q_OBJECT

  public:
    TEllipsesEdit(PathKind kind, QWidget* parent);

    QToolButton* EllipsisButton() const { return button_; }

  signals:
    // The button was clicked, or Ctrl+Enter typed while it shows.
    void buttonClicked();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void PlaceButton();

    PathKind kind_;
    QToolButton* button_;
};

}  // namespace mobconv
