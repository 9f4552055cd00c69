-- The periods of the attached documents, for the views of the stored documents: a document keeps its
-- period as the ORDEN of the definitions database's LISTA_PERIODOS, which these rows repeat with their
-- texts. CODIGO is the period's code in the declarations.
CREATE TABLE [DA_LISTA_PERIODOS] (
    [CODIGO] TEXT(2) NOT NULL PRIMARY KEY,
    [ORDEN] LONG NOT NULL,
    [TXTCAS] TEXT(50),
    [TXTEUS] TEXT(50),
    CONSTRAINT [UQ_DA_LISTA_PERIODOS_ORDEN] UNIQUE ([ORDEN])
);
