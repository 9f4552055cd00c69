-- The lists of the paged list control, one row per column: where its value comes from (a table or
-- view of the user database and its field), its caption in both languages, width in twips (negative:
-- read but not shown; 0: hidden), alignment (I, D, C), longest text, data type, and "X" when the column
-- belongs to the key that finds a row again.
CREATE TABLE [DefGListas] (
    [dgNombre] TEXT(30) NOT NULL,
    [dgPosicion] LONG NOT NULL,
    [dgAlineacion] TEXT(1),
    [dgMaxLong] LONG,
    [dgAncho] LONG,
    [dgOrigenDato] TEXT(50),
    [dgTipoDato] TEXT(3),
    [dgTabla] TEXT(50),
    [dgClave] TEXT(1),
    [dgTextoCAS] TEXT(100),
    [dgTextoEUS] TEXT(100),
    CONSTRAINT [PK_DefGListas] PRIMARY KEY ([dgNombre], [dgPosicion])
);
