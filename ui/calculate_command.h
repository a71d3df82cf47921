#pragma once
// The "&Calculate" command: the window side of one calculation.
namespace vapomir::ui {

class aws_window;
class details_controller;

// Runs one press of "&Calculate" on the main window: busy pointer, a new details
// column, the snapshot and calc_eto, the write-backs, then either the warning (or
// error) with its focus, or the caption, the column texts and the "&Details" button.
void calculate_command(aws_window& window, details_controller& details);

} // namespace vapomir::ui
