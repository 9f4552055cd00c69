#pragma once
// The database layer in one include.
#include "DBEngine.h"
#include "DaoConstantes.h"
#include "Database.h"
#include "ErroresJet.h"
#include "QueryDef.h"
#include "Recordset.h"
#include "TableDef.h"
