unit type_in_include_file;

{$mode objfpc}{$H+}

interface

type
{$i shapes.inc}{@}

implementation

end.
