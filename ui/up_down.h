#pragma once
// An up-down spinner tied to a text box: two arrow buttons and a whole-number position.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vapomir::ui {

class up_down : public QWidget {
    Q_OBJECT
public:
    up_down(int minimum, int maximum, QLineEdit* buddy, QWidget* parent);

    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // Positions the spinner from its text box: the leading number, rounded
    // half to even and kept within the range. Writes nothing into the text.
    void sync_from_text();
    QToolButton* up_button() const { return up_; }
    QToolButton* down_button() const { return down_; }
    // One step up (+1) or down (-1) from the number in the text box, written back into it.
    void step(int delta);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:

    int minimum_, maximum_, value_ = 0;
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
};

// The spinner position for a typed text: leading_number rounded half to even,
// clamped to [minimum, maximum].
int spinner_position(const QString& text, int minimum, int maximum);

} // namespace vapomir::ui
