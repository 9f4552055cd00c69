-- The rectification writs of the attached documents; the subsystem that uses the table gives its other columns.
CREATE TABLE [DA_RECTIFICACION] (
    [SECUENCIA] LONG NOT NULL PRIMARY KEY
);
