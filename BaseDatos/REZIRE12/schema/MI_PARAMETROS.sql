-- The print job's parameters: where each is read in the job's parameter file (section and key, the key
-- also the label of its row in the entry form), its default ("$(PRINTER)": the default printer), whether
-- it is required (OBLIGATORIO "S"), its kind (TIPO_DATO "NUM" or "TXT"), its row in the entry form
-- (TIPO_CONTROL_PANTALLA "TXT" text, "SFC" file, "PRI" printer) and its order (SECUENCIA).
CREATE TABLE [MI_PARAMETROS] (
    [NOMBRE] TEXT(50) NOT NULL PRIMARY KEY,
    [SECCION_INI] TEXT(50),
    [ENTRADA_INI] TEXT(50),
    [VALOR_DEFECTO] TEXT(255),
    [OBLIGATORIO] TEXT(1),
    [TIPO_DATO] TEXT(10),
    [TIPO_CONTROL_PANTALLA] TEXT(10),
    [SECUENCIA] LONG
);
