#pragma once
// The whole form and control library: forms, controls, the tables windows are built from, common
// controls, printers, the application and the screen.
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
#include "forms/TreeView.h"
