#pragma once
// Who takes an access key (Alt and a letter) that several owners share in a main window: the active
// child of its work area comes first. Qt matches the shortcuts of the main window's menu bar and of the
// active child's controls in one window, finds the key shared and lets neither take it (each press moves
// it to the next owner, and a button only takes the focus); here the child's controls take it as if
// they alone owned it, and the menu bar's titles take only the letters that the active child has none of.

namespace forms {

// Installs the rule for the application (once; later calls do nothing).
void InstallAccessKeyOrder();

} // namespace forms
