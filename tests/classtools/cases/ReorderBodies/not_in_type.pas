unit NotInType;{@}

{$mode objfpc}{$H+}

interface

implementation

end.
