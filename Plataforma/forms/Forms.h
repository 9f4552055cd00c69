#pragma once
// The whole form and control library: forms, controls, common controls, printers, the application
// and the screen.
#include "forms/Aplicacion.h"
#include "forms/Control.h"
#include "forms/Controles.h"
#include "forms/Errores.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/ImageList.h"
#include "forms/ListView.h"
#include "forms/Object.h"
#include "forms/Printer.h"
#include "forms/ProgressBar.h"
#include "forms/TreeView.h"
