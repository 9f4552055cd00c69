-- The destinations of a presentation; the subsystem that uses the table gives its other columns.
CREATE TABLE [T_DESTINOS] (
    [CODIGO] TEXT(20) NOT NULL PRIMARY KEY
);
