-- Screen bindings (of the main program in REZIRE12, of the attached documents in DED12): one row per
-- object property shown in a control of a screen. INDICE is the control-array index, -1 outside an
-- array; a number, so that the rows of an array sort 2 before 10.
CREATE TABLE [INTERFACES_PAN] (
    [PANTALLA] TEXT(50) NOT NULL,
    [OBJETO] TEXT(50) NOT NULL,
    [PROPIEDAD] TEXT(50) NOT NULL,
    [CONTROL] TEXT(50),
    [INDICE] LONG NOT NULL,
    [TIPOCONTROL] TEXT(20),
    [FORMATO] TEXT(50),
    [ALINEACION] TEXT(3),
    CONSTRAINT [PK_INTERFACES_PAN] PRIMARY KEY ([PANTALLA], [OBJETO], [PROPIEDAD])
);
