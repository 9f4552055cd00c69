-- The period codes in their order, with their texts and their first and last months.
CREATE TABLE [LISTA_PERIODOS] (
    [VALOR] TEXT(2) NOT NULL PRIMARY KEY,
    [TXT_CAS] TEXT(50),
    [TXT_EUS] TEXT(50),
    [ORDEN] LONG NOT NULL,
    [MESINI] SHORT,
    [MESFIN] SHORT,
    [CODIGO] TEXT(3),
    CONSTRAINT [UQ_LISTA_PERIODOS_ORDEN] UNIQUE ([ORDEN])
);
