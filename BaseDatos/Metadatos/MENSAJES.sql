-- Messages by group and number, in Spanish and Basque.
CREATE TABLE [MENSAJES] (
    [OBJETO] TEXT(20) NOT NULL,
    [CODIGO] LONG NOT NULL,
    [TXT_CAS] MEMO,
    [TXT_EUS] MEMO,
    CONSTRAINT [PK_MENSAJES] PRIMARY KEY ([OBJETO], [CODIGO])
);
