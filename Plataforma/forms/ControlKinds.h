/*
 * Gives window tables one compile-time ControlKind constant per control class, so that an entry
 * can name its class with a single word. Each constant joins a name for reports, a function that
 * makes the control with new and hands it back as a Control*, and the class's type_info. Code that
 * builds from a table can thus make a control without knowing its class, and CompareWithTable
 * tests the typeid of the built control against the type held here. Because they are inline
 * constexpr, the constants can be used in constexpr tables and the header can be included by
 * several .cpp files.
 */
#pragma once
// The kinds of the library's controls for the tables of windows, named as their classes:
//     using namespace forms::kind;   // in the .cpp that holds the table
//     {"txtNombre", -1, TextBox, {}, {1500, 420, 3000, 315}, {{"MaxLength", 40}}}
// A custom control's kind is forms::KindOf<ctlSiNo>("ctlSiNo").
#include "forms/ControlTable.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/ImageList.h"
#include "forms/ListView.h"
#include "forms/ProgressBar.h"
#include "forms/RichTextBox.h"
#include "forms/Shape.h"
#include "forms/StatusBar.h"
#include "forms/Toolbar.h"
#include "forms/TreeView.h"
#include "forms/WebBrowser.h"

namespace forms::kind {

// The template argument needs its forms:: prefix: the constant is already in scope inside its own
// initializer, so a bare Label there would name the constant and not the class.
inline constexpr ControlKind Label = KindOf<forms::Label>("Label");
inline constexpr ControlKind TextBox = KindOf<forms::TextBox>("TextBox");
inline constexpr ControlKind MultiLineTextBox = KindOf<forms::MultiLineTextBox>("MultiLineTextBox");
inline constexpr ControlKind CommandButton = KindOf<forms::CommandButton>("CommandButton");
inline constexpr ControlKind CheckBox = KindOf<forms::CheckBox>("CheckBox");
inline constexpr ControlKind OptionButton = KindOf<forms::OptionButton>("OptionButton");
inline constexpr ControlKind ComboBox = KindOf<forms::ComboBox>("ComboBox");
inline constexpr ControlKind ListBox = KindOf<forms::ListBox>("ListBox");
inline constexpr ControlKind Frame = KindOf<forms::Frame>("Frame");
inline constexpr ControlKind PictureBox = KindOf<forms::PictureBox>("PictureBox");
inline constexpr ControlKind Image = KindOf<forms::Image>("Image");
inline constexpr ControlKind Line = KindOf<forms::Line>("Line");
inline constexpr ControlKind Timer = KindOf<forms::Timer>("Timer");
inline constexpr ControlKind Menu = KindOf<forms::Menu>("Menu");
inline constexpr ControlKind FlexGrid = KindOf<forms::FlexGrid>("FlexGrid");
inline constexpr ControlKind ListView = KindOf<forms::ListView>("ListView");
inline constexpr ControlKind TreeView = KindOf<forms::TreeView>("TreeView");
inline constexpr ControlKind ProgressBar = KindOf<forms::ProgressBar>("ProgressBar");
inline constexpr ControlKind ImageList = KindOf<forms::ImageList>("ImageList");
inline constexpr ControlKind RichTextBox = KindOf<forms::RichTextBox>("RichTextBox");
inline constexpr ControlKind Shape = KindOf<forms::Shape>("Shape");
inline constexpr ControlKind Toolbar = KindOf<forms::Toolbar>("Toolbar");
inline constexpr ControlKind StatusBar = KindOf<forms::StatusBar>("StatusBar");
inline constexpr ControlKind WebBrowser = KindOf<forms::WebBrowser>("WebBrowser");

} // namespace forms::kind
