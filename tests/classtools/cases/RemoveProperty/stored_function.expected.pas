unit StoredFunction;

{$mode objfpc}{$H+}

interface

uses Classes;

type
  TPart = class(TPersistent)
  private
  published
  end;

implementation

end.
