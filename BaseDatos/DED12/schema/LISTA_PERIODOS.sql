-- The periods of the attached documents in their order, with their texts. VALOR tells their kind:
-- "0" the year, the numbers 1 to 4 the quarters, texts that are no number ("M01" ...) the months.
CREATE TABLE [LISTA_PERIODOS] (
    [VALOR] TEXT(3) NOT NULL PRIMARY KEY,
    [TXTCAS] TEXT(50),
    [TXTEUS] TEXT(50),
    [ORDEN] LONG NOT NULL,
    CONSTRAINT [UQ_LISTA_PERIODOS_ORDEN] UNIQUE ([ORDEN])
);
