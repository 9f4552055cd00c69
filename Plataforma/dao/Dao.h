#pragma once
// The database layer in one include.
#include "dao/Constants.h"
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/JetErrors.h"
#include "dao/QueryDef.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
