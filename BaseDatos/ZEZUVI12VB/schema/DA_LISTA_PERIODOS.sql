-- The periods of the attached documents; the subsystem that uses the table gives its other columns.
CREATE TABLE [DA_LISTA_PERIODOS] (
    [CODIGO] TEXT(2) NOT NULL PRIMARY KEY
);
