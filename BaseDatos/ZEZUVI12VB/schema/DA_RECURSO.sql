-- The appeals of the attached documents; the subsystem that uses the table gives its other columns.
CREATE TABLE [DA_RECURSO] (
    [SECUENCIA] LONG NOT NULL PRIMARY KEY
);
