-- The error catalogue: texts, severity ("GRAVE", "AVISO" or "MENSAJE") and order of every error code.
CREATE TABLE [LISTA_ERRORES] (
    [CODIGO] LONG NOT NULL PRIMARY KEY,
    [TXT_CAS] MEMO,
    [TXT_EUS] MEMO,
    [TIPO] TEXT(10),
    [ORDEN] LONG
);
