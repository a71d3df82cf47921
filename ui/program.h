#pragma once
// The program's windows wired together: what the main window's commands open and run.
class QString;
class QWidget;

namespace vapomir::ui {

class aws_window;
class details_controller;
enum class message_kind;

// How the main window's messages reach the user: in modal boxes, as the program shows
// them, or only through aws_window::message_requested, for a caller that records them.
enum class message_display { modal_box, caller };

// "&Calculate" runs calculate_command on the details side, "&Details" shows the details
// window, "&About" opens the About dialog, and the messages go where `messages` says.
void connect_program(aws_window& window, details_controller& details,
                     message_display messages = message_display::modal_box);

// A modal message box over `owner`: no icon for a plain message, the warning icon for a warning.
void show_message_box(QWidget* owner, message_kind kind, const QString& title, const QString& text);

} // namespace vapomir::ui
