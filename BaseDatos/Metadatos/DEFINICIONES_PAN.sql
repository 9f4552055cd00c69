-- Screen captions: one row per control of a screen that takes a caption, in Spanish and Basque
-- (text variables between {$ and $} allowed); TIPOCONTROL FORM is the window's title.
CREATE TABLE [DEFINICIONES_PAN] (
    [PANTALLA] TEXT(50) NOT NULL,
    [CONTROL] TEXT(50) NOT NULL,
    [INDICE] LONG NOT NULL,
    [DES_CAS] TEXT(255),
    [DES_EUS] TEXT(255),
    [TIPOCONTROL] TEXT(20),
    CONSTRAINT [PK_DEFINICIONES_PAN] PRIMARY KEY ([PANTALLA], [CONTROL], [INDICE])
);
