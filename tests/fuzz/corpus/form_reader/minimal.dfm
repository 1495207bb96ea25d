object X: TFuzzModule
end