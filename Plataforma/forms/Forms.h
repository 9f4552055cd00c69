#pragma once
// The whole form and control library: forms, controls, the tables windows are built from, common
// controls (toolbar, status bar, the browser of help pages among them), printers, the application and
// the screen.
#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/ControlKinds.h"
#include "forms/ControlTable.h"
#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/FormErrors.h"
#include "forms/ImageList.h"
#include "forms/ListView.h"
#include "forms/Object.h"
#include "forms/Printer.h"
#include "forms/ProgressBar.h"
#include "forms/Shape.h"
#include "forms/StatusBar.h"
#include "forms/Toolbar.h"
#include "forms/TreeView.h"
#include "forms/WebBrowser.h"
