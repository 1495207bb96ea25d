unit bare;

{$mode objfpc}{$H+}

interface

type
  TPerson = class
  private
    fName: string;
  public
    property Name: string;{@}
  end;

implementation

end.
